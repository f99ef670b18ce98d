#pragma once
// The player's device: keyboard, mouse, touch screen and game controllers through SDL. It is the one
// place that pumps SDL's event queue, so it also reports the window's quit request; events it has no
// use for (window size, display changes) are handed to `onOtherEvent` for the window's owner.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/input/Input.h"

namespace af {

class SdlInputDevice : public InputDevice {
public:
    SdlInputDevice();  // starts SDL's event and game controller subsystems (reference counted by SDL)
    // Optional, early in a program that makes a device later: starts those subsystems now. Game
    // controllers load the system's device library, and a library loaded while another thread loads a
    // large one (a GL driver) waits for it; the device made later takes this start over.
    static void StartEarly();
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    void Poll(InputState& state) override;

    std::function<void(const SDL_Event&)> onOtherEvent;
    float stickDeadZone = 0.15f;
    int openControllerCount() const { return static_cast<int>(controllers_.size()); }

    // A raw stick reading (-1..1 each axis, y up) with a radial dead zone: inside it reads 0, outside
    // the rest of the travel is stretched back to 0..1 so the stick starts gently, never past the circle.
    static Vector2 ShapeStick(Vector2 raw, float deadZone);
    // SDL scancode to the game's key, KeyCode::None for keys the game does not use.
    static KeyCode MapScancode(SDL_Scancode code);

private:
    void Handle(const SDL_Event& e);
    void OnKey(const SDL_KeyboardEvent& key, bool down);
    void OnMouseButton(const SDL_MouseButtonEvent& b, bool down);
    void OnControllerButton(const SDL_ControllerButtonEvent& b, bool down);
    void OnFinger(const SDL_TouchFingerEvent& f);
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    void ReleaseEverything();
    int FingerPointerId(SDL_TouchID touch, SDL_FingerID finger, bool create);
    Vector2 WindowToPixels(Uint32 windowId, float x, float y) const;
    void AddController(int deviceIndex);
    void RemoveController(SDL_JoystickID instance);
    void ReadSticks(InputState& state) const;
    void StartNewFrame();

    bool started_ = false;
    bool keys_[kKeyCount] = {};
    bool keysPressed_[kKeyCount] = {};
    bool buttons_[kGamepadButtonCount] = {};
    bool buttonsPressed_[kGamepadButtonCount] = {};
    std::vector<Pointer> pointers_;
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int pointerId;
    };
    std::vector<Finger> fingers_;
    struct Controller {
        SDL_JoystickID instance;
        SDL_GameController* handle;
    };
    std::vector<Controller> controllers_;
    Vector2 mouse_;
    float wheel_ = 0;
    bool mouseMoved_ = false;
    bool focusLost_ = false;
    bool quit_ = false;
};

}  // namespace af
