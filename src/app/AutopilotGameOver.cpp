// The autopilot at the end of a run: it lets the game-over panel count its reward up, then presses
// restart, and every third game over the menu button instead, so both ways out of a run are flown.
#include "app/Autopilot.h"

#include "platform/ui/Button.h"
#include "run/GameManager.h"

namespace af {

void Autopilot::AfterGameOver(GameManager& run) {
    if (gameOverRun_.get() != &run) {
        gameOverRun_.Reset(&run);
        gameOverAt_ = engine_.time.time;
        gameOverFrame_ = frame_;
        ++gameOvers_;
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
    const char* control = menuEvery > 0 && gameOvers_ % menuEvery == 0 ? "Menu" : "Restart";
    for (Button* button : panel->GetComponentsInChildren<Button>())
        if (button->gameObject->name == control && button->IsInteractable()) {
            if (!Tap(*button)) finished_ = true;
            return;
        }
}

}  // namespace af
