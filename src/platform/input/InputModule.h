#pragma once
// The engine's input system: at the start of each frame it polls the installed device into the frame's
// state and keeps the previous frame's keys for the went-down edges. Made by Input::SetDevice (or
// Engine::GetSystem<InputModule>()); the UI system makes it first so its pointer dispatch reads the
// state of the frame that is starting.
//
// An overlay that takes every input while it is up (an advertisement, a leaderboard screen) captures the
// module: the game then reads an untouched state (only the mouse position and a quit request pass), so
// nothing under the overlay is pressed or steered, while the overlay reads the device's own state.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <vector>

namespace af {

class InputModule : public EngineSystem {
public:
    explicit InputModule(Engine&) {}

    void BeginFrame(Engine&) override { Poll(); }

    void SetDevice(InputDevice* device) { device_ = device; }
    InputDevice* device() const { return device_; }
    // One frame step: the device fills a fresh state; edges are taken against the last one.
    void Poll();

    const InputState& state() const { return captured() ? blank_ : state_; }
    bool KeyDown(KeyCode key) const { return !captured() && keyDown_[static_cast<int>(key)]; }
    bool ButtonDown(GamepadButton b) const { return !captured() && buttonDown_[static_cast<int>(b)]; }

    void Capture(const void* owner);
    void Release(const void* owner);
    bool captured() const { return !captors_.empty(); }
    // What the device reports, captured or not: for the overlay holding the capture.
    const InputState& deviceState() const { return state_; }
    bool DeviceKeyDown(KeyCode key) const { return keyDown_[static_cast<int>(key)]; }
    bool DeviceButtonDown(GamepadButton b) const { return buttonDown_[static_cast<int>(b)]; }
    InputKind lastUsed() const { return lastUsed_; }

    // A gamepad stick counts as used once pushed this far (past any drift a worn stick shows).
    static constexpr float kStickUseThreshold = 0.3f;

private:
    InputKind UsedThisFrame() const;

    InputDevice* device_ = nullptr;
    InputState state_;
    bool keyDown_[kKeyCount] = {};
    bool buttonDown_[kGamepadButtonCount] = {};
    InputKind lastUsed_ = InputKind::None;
    InputState blank_;
    std::vector<const void*> captors_;
};

}  // namespace af
