#pragma once
// The coin rush visits the program saw, for `--report`: when each began, how long it lasted, what a coin
// was worth, how many coins were taken and what they came to, what went into the store and how the
// visit ended (the time ran out, the player left early, the program closed).
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace af {

class MoneyAreaManager;

class CoinRushReport : public EngineSystem {
public:
    explicit CoinRushReport(Engine& engine) : engine_(engine) {}

    struct Visit {
        double startedAt = 0, seconds = 0;  // game time
        float coinBoost = 0;
        int coinsOnField = 0;
        int coinsPickedUp = 0;
        double lastPickupAt = -1;  // seconds into the visit of the latest pickup (-1: none)
        int collected = 0;  // the visit's total, in coins
        int banked = 0;     // what went into the store
        const char* endedBy = nullptr;  // null while the visit is open
        Ref<MoneyAreaManager> area;
    };

    void EndFrame(Engine&) override;
    // The area is removed with its scene, so its last state is read just before.
    void BeforeSceneChange(Engine&) override;

    // The visits as they stand now (an open one read afresh: the program may have closed on it).
    std::vector<Visit> visits() const;
    nlohmann::ordered_json Json() const;

private:
    void Observe();

    Engine& engine_;
    std::vector<Visit> visits_;
};

}  // namespace af
