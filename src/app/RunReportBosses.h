#pragma once
// The bosses a run met, for the run summary: what kind, at which stage, the name the boss panel showed,
// the demon's colour type, and how long the fight took (arrival to the killing blow).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace af {

class BossController;
class GameManager;

struct BossMet {
    std::string kind;       // "ship" or "demon"
    int stage = 0;
    std::string name;       // as the boss panel showed it
    std::string colorType;  // the demon's; empty for the ship boss
    double arrivedAt = 0;
    double killedAt = -1;   // game time of the killing blow; -1 while (or if) it lives
    Ref<BossController> boss;
};

// Adds the bosses that have just arrived and notes names and kills of the ones already seen.
void ObserveBosses(Engine& engine, const GameManager& run, std::vector<BossMet>& met);
nlohmann::ordered_json BossesJson(const std::vector<BossMet>& met);

}  // namespace af
