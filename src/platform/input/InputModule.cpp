#include "platform/input/InputModule.h"

#include <algorithm>
#include <utility>

namespace af {

void InputModule::Poll() {
    bool wasHeld[kKeyCount];
    for (int k = 0; k < kKeyCount; ++k) wasHeld[k] = state_.keys[k];
    bool buttonWasHeld[kGamepadButtonCount];
    for (int b = 0; b < kGamepadButtonCount; ++b) buttonWasHeld[b] = state_.buttons[b];
    const bool quit = state_.quitRequested;

    InputState fresh;
    // The mouse stays where it was unless the device says otherwise.
    fresh.mousePosition = state_.mousePosition;
    if (device_) device_->Poll(fresh);
    fresh.quitRequested = fresh.quitRequested || quit;  // a quit request is never taken back
    state_ = std::move(fresh);

    for (int k = 0; k < kKeyCount; ++k)
        keyDown_[k] = state_.keysPressed[k] || (state_.keys[k] && !wasHeld[k]);
    for (int b = 0; b < kGamepadButtonCount; ++b)
        buttonDown_[b] = state_.buttonsPressed[b] || (state_.buttons[b] && !buttonWasHeld[b]);
    blank_ = InputState{};
    blank_.mousePosition = state_.mousePosition;
    blank_.quitRequested = state_.quitRequested;
}

void InputModule::Capture(const void* owner) {
    if (std::find(captors_.begin(), captors_.end(), owner) == captors_.end()) captors_.push_back(owner);
}

void InputModule::Release(const void* owner) { std::erase(captors_, owner); }

}  // namespace af
