// The autopilot at the end of a run: it lets the game-over panel count its reward up, then presses
// restart, and every third game over the menu button instead, so both ways out of a run are flown.
#include "app/Autopilot.h"

#include <chrono>

#include "platform/ui/Button.h"
#include "run/GameManager.h"
#include "run/UIManager.h"

namespace af {
namespace {

Button* ButtonNamed(GameObject* root, const char* name) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    for (Button* button : root->GetComponentsInChildren<Button>())
        if (button->gameObject->name == name && button->gameObject->activeInHierarchy() && button->IsInteractable())
            return button;
    return nullptr;
}

double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void Autopilot::AfterGameOver(GameManager& run) {
    if (gameOverRun_.get() != &run) {
        gameOverRun_.Reset(&run);
        gameOverAt_ = engine_.time.time;
        gameOverFrame_ = frame_;
        ++gameOvers_;
        offerStep_ = 0;
    }
    const double since = engine_.time.time - gameOverAt_;
    const bool countedUp = run.endOfRun.countUpDone;
    // The count-up takes its own few seconds; "stuck" is measured from its end, or from the game over
    // when it never gets going.
    if (!restartAfterGameOver || (!countedUp && since > stuckAfter) || frame_ - gameOverFrame_ > stuckFrames) {
        finished_ = true;
        return;
    }
    if (!countedUp) return;
    if (countUpEndedAt_ < gameOverAt_) countUpEndedAt_ = engine_.time.time;
    if (engine_.time.time - countUpEndedAt_ > stuckAfter) {
        finished_ = true;
        return;
    }
    if (engine_.time.time - countUpEndedAt_ < restartDelay || engine_.time.time < nextTapAt_) return;
    GameObject* panel = run.deadScreen.get();
    if (!panel || !panel->activeInHierarchy()) return;
    if (TryDoubleScoreOffer(run)) {
        // Seeing the offer through is progress, however long the network takes.
        countUpEndedAt_ = engine_.time.time;
        gameOverFrame_ = frame_;
        return;
    }
    const char* control = menuEvery > 0 && gameOvers_ % menuEvery == 0 ? "Menu" : "Restart";
    if (Button* button = ButtonNamed(panel, control))
        if (!Tap(*button)) finished_ = true;
}

bool Autopilot::TryDoubleScoreOffer(GameManager& run) {
    enum { NotTried, Asked, Retried, Done };
    if (offerStep_ == Done) return false;
    if (!tryDoubleScore || menuEvery < 2 || gameOvers_ % menuEvery != 2 % menuEvery) {
        offerStep_ = Done;
        return false;
    }
    UIManager* hud = UIManager::instance.get();
    if (offerStep_ == NotTried) {
        Button* offer = ButtonNamed(run.deadScreen.get(), "DoubleScore");
        if (!offer || !hud) {
            offerStep_ = Done;  // a double score is already running: no offer on the panel
            return false;
        }
        offerAskedAt_ = RealSeconds();
        offerStep_ = Asked;
        if (!Tap(*offer)) finished_ = true;
        return true;
    }
    if (RealSeconds() - offerAskedAt_ > offerPatienceSeconds) {
        // The network never answered: give up the wait as a player would, by the overlay's CANCEL.
        Button* cancel = hud ? ButtonNamed(hud->loadingAd.get(), "Cancel") : nullptr;
        offerStep_ = Done;
        if (!cancel || !Tap(*cancel)) finished_ = true;
        return true;
    }
    GameObject* overlay = hud ? hud->loadingAdRoot.get() : nullptr;
    if (!overlay || !overlay->activeInHierarchy()) {
        offerStep_ = Done;  // closed without the reward
        return false;
    }
    GameObject* failed = hud->failToLoad.get();
    if (!failed || !failed->activeInHierarchy()) return true;  // still loading, or its card is up
    // A failure: one retry, then close the overlay and go on as without the offer.
    Button* next = ButtonNamed(failed, offerStep_ == Asked ? "Retry" : "Close");
    offerStep_ = offerStep_ == Asked ? Retried : Done;
    if (next && !Tap(*next)) finished_ = true;
    return true;
}

}  // namespace af
