#include "app/RunReportRewards.h"

#include <cmath>

#include "menu/MainCanvasScript.h"
#include "progress/ApplicationManager.h"

namespace af {
namespace {

bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

const char* KindName(AdTypes kind) { return kind == AdTypes::GetMoney ? "getMoney" : "doubleScore"; }

double Rounded(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

void RewardFlowLog::Begin(MainCanvasScript& menu, double at) {
    Flow flow;
    flow.kind = KindName(menu._currentAdType);
    flow.at = at;
    flow.attempts = 0;
    if (menu._currentAdType == AdTypes::DoubleScore) flow.stage = menu.selectedLevel;
    flows_.push_back(flow);
}

void RewardFlowLog::EndFrame(Engine& engine) {
    MainCanvasScript* menu = MainCanvasScript::instance.get();
    if (!menu) return;
    if (menu_.get() != menu) {
        menu_.Reset(menu);
        last_ = Overlay::Hidden;
        counted_ = {};
        grantSeen_ = false;
    }
    const Overlay now = !Shown(menu->loadingAdRoot) ? Overlay::Hidden
                        : Shown(menu->failToLoad)   ? Overlay::Failed
                                                    : Overlay::Waiting;
    // The menu's counts, not the overlay alone: a retry that fails at once shows no change of state.
    const MainCanvasScript::RewardFlowCounts counts = menu->rewardFlowCounts();
    if (counts.started > counted_.started) {
        // A start over an overlay still up is a retry of its flow; one after it went away, a new flow.
        if (last_ == Overlay::Hidden || flows_.empty() || flows_.back().kind != KindName(menu->_currentAdType))
            Begin(*menu, engine.time.time);
        flows_.back().attempts += counts.started - counted_.started;
        flows_.back().outcome = "waiting";
    }
    if (!flows_.empty()) {
        Flow& flow = flows_.back();
        if (counts.failed > counted_.failed) {
            flow.failures += counts.failed - counted_.failed;
            flow.outcome = "failed";
        }
        if (now == Overlay::Hidden && last_ == Overlay::Waiting && flow.outcome == "waiting") flow.outcome = "closed";
    }
    counted_ = counts;
    last_ = now;
    // A reward may also come after its advertisement closed: it belongs to the last flow of its kind.
    if (grantSeen_ || !menu->grantedReward()) return;
    grantSeen_ = true;
    const std::string kind = KindName(*menu->grantedReward());
    for (auto it = flows_.rbegin(); it != flows_.rend(); ++it)
        if (it->kind == kind) {
            it->outcome = "granted";
            if (const ApplicationManager* record = ApplicationManager::GetInstance(); record && it->stage)
                it->stage = record->selectedLevel;
            break;
        }
}

nlohmann::ordered_json RewardFlowLog::Json() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Flow& f : flows_)
        out.push_back({{"kind", f.kind},
                       {"at", Rounded(f.at)},
                       {"attempts", f.attempts},
                       {"retried", f.attempts > 1},
                       {"failures", f.failures},
                       {"outcome", f.outcome},
                       {"stage", f.stage ? nlohmann::ordered_json(*f.stage) : nullptr}});
    return out;
}

}  // namespace af
