#include "run/PauseShortcut.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusSystem.h"
#include "run/GameplayLinks.h"

namespace af {

void PauseShortcut::Update() {
    if (gameplay::State(GameState::MENU) != GameState::PLAY || engine().time.timeScale == 0) return;
    if (const FocusSystem* focus = engine().FindSystem<FocusSystem>(); focus && focus->keysTakenThisFrame()) return;
    const bool asked = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P) ||
                       Input::GetButtonDown(GamepadButton::Start);
    if (asked)
        if (Button* b = pauseButton.get()) b->Click();
}

}  // namespace af
