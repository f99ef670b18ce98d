#include "run/PauseShortcut.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusSystem.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {
namespace {

bool PanelShown() {
    const UIManager* hud = gameplay::Hud();
    const GameObject* panel = hud ? hud->pauseRoot.get() : nullptr;
    return panel && panel->activeSelf();
}

bool RunGoingOn() {
    const GameState state = gameplay::State(GameState::MENU);
    return state == GameState::PLAY || state == GameState::DEAD;
}

}  // namespace

void PauseShortcut::Update() {
    if (PanelShown())
        WhilePaused();
    else
        WhileRunning();
}

void PauseShortcut::WhilePaused() {
    // Escape and B are the panel's back action, answered by the focus system before this runs.
    if (Input::GetKeyDown(KeyCode::P) || Input::GetButtonDown(GamepadButton::Start))
        if (Button* b = resumeButton.get()) b->Click();
}

void PauseShortcut::WhileRunning() {
    // At time scale 0 something else holds the game (an advertisement): nothing to pause.
    if (!RunGoingOn() || engine().time.timeScale == 0) return;
    if (Input::focusLost()) {
        if (GameManager* run = gameplay::Run()) run->PauseGame(true);
        return;
    }
    // The press that closed the panel this frame (Escape) must not open it again.
    if (const FocusSystem* focus = engine().FindSystem<FocusSystem>(); focus && focus->keysTakenThisFrame()) return;
    const bool asked = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P) ||
                       Input::GetButtonDown(GamepadButton::Start);
    if (asked)
        if (Button* b = pauseButton.get()) b->Click();
}

}  // namespace af
