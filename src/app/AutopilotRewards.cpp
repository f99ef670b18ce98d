#include "app/AutopilotRewards.h"

#include <chrono>

#include "menu/MainCanvasScript.h"
#include "platform/ui/Button.h"

namespace af {
namespace {

double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// A button a player could press now: shown, interactable, under `root`.
Button* Pressable(const Ref<GameObject>& root, const char* name) {
    if (!Shown(root)) return nullptr;
    for (Button* b : root->GetComponentsInChildren<Button>())
        if (b->gameObject->name == name && b->gameObject->activeInHierarchy() && b->IsInteractable()) return b;
    return nullptr;
}

}  // namespace

bool RewardsPilot::WatchesGetMoneyOn(int visit) const {
    return getMoneyEvery > 0 && (uint64_t(visit) + seed) % uint64_t(getMoneyEvery) == 0;
}

bool RewardsPilot::Step(MainCanvasScript& menu, const std::string& screen, int visit,
                        const std::function<bool(Button&)>& tap) {
    if (!enabled) return false;
    if (menu_.get() != &menu) {
        menu_.Reset(&menu);
        getMoneyTried_ = doubleScoreTried_ = false;
    }
    // A reward sends the menu on its way: nothing more to press here.
    if (menu.grantedReward()) return true;
    if (Shown(menu.loadingAdRoot)) return OnOverlay(menu, tap);
    waitingSince_ = -1;
    if (screen == "MainMenu" && !getMoneyTried_ && WatchesGetMoneyOn(visit)) {
        getMoneyTried_ = true;
        retried_ = false;
        if (Button* b = Pressable(menu.mainMenuGO, "GetMoneyButton")) return tap(*b);
        return false;
    }
    if (screen == "LevelDialog" && !doubleScoreTried_) {
        doubleScoreTried_ = true;
        retried_ = false;
        // Offered only while no double score is left to use.
        Button* offer = menu.playSelectedLevelWithAdsButton.get();
        if (offer && offer->gameObject->activeInHierarchy() && offer->IsInteractable()) return tap(*offer);
    }
    return false;
}

bool RewardsPilot::OnOverlay(MainCanvasScript& menu, const std::function<bool(Button&)>& tap) {
    if (Shown(menu.failToLoad)) {
        waitingSince_ = -1;
        // One retry, then the overlay is closed and the menu goes on as without the offer.
        Button* next = Pressable(menu.failToLoad, retried_ ? "Close" : "Retry");
        retried_ = true;
        if (next) tap(*next);
        return true;
    }
    // Waiting: the advertisement's card comes up over everything, or the network never answers.
    if (waitingSince_ < 0) waitingSince_ = RealSeconds();
    if (RealSeconds() - waitingSince_ > patienceSeconds)
        if (Button* cancel = Pressable(menu.loadingAd, "Cancel")) tap(*cancel);
    return true;
}

}  // namespace af
