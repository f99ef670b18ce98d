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
    if (InputKind used = UsedThisFrame(); used != InputKind::None) lastUsed_ = used;
    blank_ = InputState{};
    blank_.mousePosition = state_.mousePosition;
    blank_.touchScreen = state_.touchScreen;
    blank_.quitRequested = state_.quitRequested;
}

InputKind InputModule::UsedThisFrame() const {
    // Several kinds in one frame are rare (a thumb on the screen while a key goes down); the later in
    // this order wins.
    InputKind used = InputKind::None;
    for (const Pointer& p : state_.pointers)
        if (p.pressed || p.down) used = p.id >= 0 ? InputKind::Touch : InputKind::Mouse;
    if (state_.mouseMoved || state_.wheel != 0) used = InputKind::Mouse;
    if (std::any_of(std::begin(keyDown_), std::end(keyDown_), [](bool d) { return d; })) used = InputKind::Keyboard;
    const float pushed = kStickUseThreshold * kStickUseThreshold;
    if (std::any_of(std::begin(buttonDown_), std::end(buttonDown_), [](bool d) { return d; }) ||
        state_.leftStick.sqrMagnitude() > pushed || state_.rightStick.sqrMagnitude() > pushed)
        used = InputKind::Gamepad;
    return used;
}

void InputModule::Capture(const void* owner) {
    if (std::find(captors_.begin(), captors_.end(), owner) == captors_.end()) captors_.push_back(owner);
}

void InputModule::Release(const void* owner) { std::erase(captors_, owner); }

}  // namespace af
