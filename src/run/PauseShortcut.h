#pragma once
// The pause from the keyboard and a gamepad, and when the player looks away. During a run (the ship in
// play, or away after a lost life) Escape, P or a gamepad's Start open the pause panel, as a press on the
// HUD's pause button does, and close it again (Escape and B through the panel's own back action, P and
// Start here). A window that loses the focus or is minimised pauses the run too, so no life is lost
// while the player is elsewhere. The game-over panel and the menus have no pause.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace af {

class PauseShortcut : public Component {
public:
    Ref<Button> pauseButton;   // the HUD's
    Ref<Button> resumeButton;  // the pause panel's
    void Update() override;

private:
    void WhilePaused();
    void WhileRunning();
};

}  // namespace af
