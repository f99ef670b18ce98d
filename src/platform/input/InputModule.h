#pragma once
// The engine's input system: at the start of each frame it polls the installed device into the frame's
// state and keeps the previous frame's keys for the went-down edges. Made by Input::SetDevice (or
// Engine::GetSystem<InputModule>()); the UI system makes it first so its pointer dispatch reads the
// state of the frame that is starting.
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace af {

class InputModule : public EngineSystem {
public:
    explicit InputModule(Engine&) {}

    void BeginFrame(Engine&) override { Poll(); }

    void SetDevice(InputDevice* device) { device_ = device; }
    InputDevice* device() const { return device_; }
    // One frame step: the device fills a fresh state; edges are taken against the last one.
    void Poll();

    const InputState& state() const { return state_; }
    bool KeyDown(KeyCode key) const { return keyDown_[static_cast<int>(key)]; }

private:
    InputDevice* device_ = nullptr;
    InputState state_;
    bool keyDown_[kKeyCount] = {};
};

}  // namespace af
