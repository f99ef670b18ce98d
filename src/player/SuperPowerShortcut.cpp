#include "player/SuperPowerShortcut.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusSystem.h"
#include "run/GameplayLinks.h"

namespace af {

void SuperPowerShortcut::Update() {
    if (!Input::GetKeyDown(KeyCode::Space) && !Input::GetButtonDown(GamepadButton::North)) return;
    // At time scale 0 the pause panel or an advertisement holds the game.
    if (engine().time.timeScale == 0 || gameplay::State(GameState::MENU) != GameState::PLAY) return;
    // Space on a panel's focused button (RESUME, RESTART) was that button's press.
    if (const FocusSystem* focus = engine().FindSystem<FocusSystem>(); focus && focus->keysTakenThisFrame()) return;
    Button* b = button.get();
    if (b && b->gameObject->activeInHierarchy() && b->IsInteractable()) b->Click();
}

}  // namespace af
