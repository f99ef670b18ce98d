#pragma once
// The menu's reward flows for the run summary, whoever presses the buttons: each flow with its kind, when
// it began, its attempts (a retry is one more), its failures, how it ended ("granted"; "failed" when it
// ended on the failed overlay; "closed" when the advertisement closed without its reward or the wait was
// cancelled; "waiting" when the menu went away first) and, for double score, the stage it was for (the
// stage the run was started at, once granted).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menu/MainCanvasScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace af {

class RewardFlowLog : public EngineSystem {
public:
    explicit RewardFlowLog(Engine&) {}

    struct Flow {
        std::string kind;  // "getMoney" or "doubleScore"
        double at = 0;     // game time the overlay came up
        int attempts = 1;
        int failures = 0;
        std::string outcome = "waiting";
        std::optional<int> stage;
    };

    void EndFrame(Engine& engine) override;
    const std::vector<Flow>& flows() const { return flows_; }
    nlohmann::ordered_json Json() const;

private:
    enum class Overlay { Hidden, Waiting, Failed };
    void Begin(MainCanvasScript& menu, double at);

    Ref<MainCanvasScript> menu_;
    Overlay last_ = Overlay::Hidden;
    MainCanvasScript::RewardFlowCounts counted_;
    bool grantSeen_ = false;
    std::vector<Flow> flows_;
};

}  // namespace af
