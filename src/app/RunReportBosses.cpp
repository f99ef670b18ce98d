#include "app/RunReportBosses.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossShip.h"
#include "bosses/FinalBoss.h"
#include "platform/ui/Text.h"
#include "run/GameManager.h"
#include "run/UIManager.h"

namespace af {
namespace {

const char* ColorTypeName(TypeBossColor type) {
    switch (type) {
        case TypeBossColor::White: return "White";
        case TypeBossColor::Red: return "Red";
        case TypeBossColor::Blue: return "Blue";
        case TypeBossColor::Green: return "Green";
        case TypeBossColor::Yellow: return "Yellow";
        case TypeBossColor::Pink: return "Pink";
        case TypeBossColor::Purple: return "Purple";
    }
    return "";
}

BossMet* Find(std::vector<BossMet>& met, const BossController* boss) {
    for (BossMet& m : met)
        if (m.boss.get() == boss) return &m;
    return nullptr;
}

}  // namespace

void ObserveBosses(Engine& engine, const GameManager& run, std::vector<BossMet>& met) {
    // Bosses arrive only in a boss stage, and one met changes nothing here once its death is noted: away
    // from both there is nothing to see, and the search over every object is spared.
    auto living = [](const BossMet& m) { return m.killedAt < 0 && m.boss.get(); };
    if (!run.isBossStage && std::none_of(met.begin(), met.end(), living)) return;
    for (GameObject* o : engine.FindGameObjectsWithTag("Boss")) {
        auto* boss = o->GetComponent<BossController>();
        if (!boss) continue;
        BossMet* m = Find(met, boss);
        if (!m) {
            met.push_back({});
            m = &met.back();
            m->boss.Reset(boss);
            m->kind = dynamic_cast<FinalBoss*>(boss) ? "demon" : "ship";
            m->stage = run.level;
            m->arrivedAt = engine.time.time;
        }
        // The name and colour are set on the boss's first frame; the label keeps them through the fight.
        if (!boss->isDead && !boss->name.empty()) {
            const UIManager* hud = UIManager::instance.get();
            const Text* label = hud ? hud->bossNameUI.get() : nullptr;
            if (label) m->name = label->text;
            if (auto* demon = dynamic_cast<FinalBoss*>(boss)) m->colorType = ColorTypeName(demon->_typeBossColor);
        }
        if (boss->isDead && m->killedAt < 0) m->killedAt = engine.time.time;
    }
}

nlohmann::ordered_json BossesJson(const std::vector<BossMet>& met) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BossMet& m : met) {
        nlohmann::ordered_json b;
        b["kind"] = m.kind;
        b["stage"] = m.stage;
        b["name"] = m.name;
        b["colorType"] = m.colorType.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(m.colorType);
        const bool killed = m.killedAt >= 0;
        b["seconds"] = killed ? nlohmann::ordered_json(std::round((m.killedAt - m.arrivedAt) * 1000) / 1000)
                              : nlohmann::ordered_json();
        b["killed"] = killed;
        list.push_back(b);
    }
    return list;
}

}  // namespace af
