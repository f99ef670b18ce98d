#include "coinrush/CoinRushHold.h"

#include <algorithm>

#include "coinrush/MoneyAreaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace af {

namespace {

// Any fresh key, pad button or press of a pointer this frame.
bool AnythingPressed() {
    for (int k = 0; k < kKeyCount; ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) return true;
    for (int b = 0; b < kGamepadButtonCount; ++b)
        if (Input::GetButtonDown(static_cast<GamepadButton>(b))) return true;
    const std::vector<Pointer>& pointers = Input::pointers();
    return std::any_of(pointers.begin(), pointers.end(), [](const Pointer& p) { return p.pressed; });
}

}  // namespace

void CoinRushHold::Update() {
    if (held_) {
        if (AnythingPressed()) Release();
        return;
    }
    const MoneyAreaManager* area = MoneyAreaManager::instance.get();
    // At time scale 0 something else already holds the game.
    if (Input::focusLost() && area && area->isOpen() && Time::timeScale() != 0) Hold();
}

void CoinRushHold::OnDestroy() {
    // Leaving while held (Escape, the end of the scene) must not take the stopped clock along.
    if (held_) Release();
}

void CoinRushHold::Hold() {
    held_ = true;
    Time::SetTimeScale(0);
    if (GameObject* n = notice.get()) n->SetActive(true);
}

void CoinRushHold::Release() {
    held_ = false;
    Time::SetTimeScale(1);
    if (GameObject* n = notice.get()) n->SetActive(false);
}

}  // namespace af
