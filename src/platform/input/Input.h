#pragma once
// Input as the game reads it: keyboard axes, keys that went down this frame, pointers (mouse and
// touches) and gamepad sticks. All of it comes from one InputDevice per engine, so tests and the
// autopilot drive the game through the very interface a player does.
//
// The state belongs to the current Engine's InputModule (see InputModule.h), so two engines, or two
// tests one after the other, never share held keys or a stale device.
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace af {

enum class KeyCode {
    None, A, D, F, S, W, Up, Down, Left, Right, Alpha1, Alpha2, Alpha3, Escape, Space, Return, F11, P, Tab,
    I, J, K, L, Count
};

// Gamepad face and menu buttons by position, so any controller layout reads the same, and the d-pad.
enum class GamepadButton { South, East, West, North, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

struct Pointer {
    int id = -1;           // finger id, or -1 for the mouse
    Vector2 position;      // screen pixels, y down
    bool down = false;     // held this frame
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame (a tap inside one frame is pressed and released, not down)
};

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// The kinds of input a player can use, for a game that adapts what it shows (on-screen sticks for
// fingers only, say) to the one in use.
enum class InputKind { None, Touch, Mouse, Keyboard, Gamepad };

// One frame's input as a device reports it.
struct InputState {
    bool keys[kKeyCount] = {};
    // Keys that went down during the frame even if already let go again (a quick tap between two polls).
    // A device that cannot tell may leave this empty: a key held now and not held last frame counts too.
    bool keysPressed[kKeyCount] = {};
    std::vector<Pointer> pointers;
    Vector2 mousePosition;          // screen pixels, also while no button is held (the wheel acts under it)
    Vector2 leftStick, rightStick;  // gamepad, -1..1, after the dead zone, y up
    bool buttons[kGamepadButtonCount] = {};         // held on any gamepad
    bool buttonsPressed[kGamepadButtonCount] = {};  // went down during the frame (as keysPressed)
    float wheel = 0;                // notches this frame, positive away from the player
    bool mouseMoved = false;        // the mouse (not a finger) moved during the frame
    bool focusLost = false;         // the window lost the keyboard focus, was minimised or sent to the background
    bool touchScreen = false;       // the machine has a touch screen
    bool quitRequested = false;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Fills the state for the frame that starts now.
    virtual void Poll(InputState& state) = 0;
};

// The static face: Input::GetAxis("Horizontal"), Input::GetKeyDown(KeyCode::F). With no engine or no
// device everything reads as untouched.
class Input {
public:
    // "Horizontal": right/D +1, left/A -1; "Vertical": up/W +1, down/S -1. Unknown names read 0 (logged once).
    static float GetAxis(const std::string& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetButton(GamepadButton button);
    static bool GetButtonDown(GamepadButton button);
    static const std::vector<Pointer>& pointers();
    static Vector2 mousePosition();
    static Vector2 leftStick();
    static Vector2 rightStick();
    static float wheel();
    static bool mouseMoved();
    static bool focusLost();
    static bool touchScreen();
    // The kind of input used most recently (a key or button pressed, a stick pushed, the mouse moved or
    // clicked, a finger down), kept from frame to frame; None until the player has used any.
    static InputKind lastUsed();
    static bool quitRequested();

    // Runtime: the device in use and the frame step (called by the input module at each frame start).
    static void SetDevice(InputDevice* device);
    static InputDevice* device();
    static void BeginFrame();
    static const InputState& state();
};

// A device whose state the caller sets: tests and the autopilot.
class ScriptedInputDevice : public InputDevice {
public:
    // Copied into the frame's state at each Poll. Pointers: pressed/released are derived from `down`
    // against the previous poll, and a let-go pointer is reported released once, then dropped. The
    // wheel, mouseMoved and focusLost are impulses: reported for one frame and then cleared.
    InputState next;
    void Poll(InputState& state) override;
    void SetKey(KeyCode k, bool down) { next.keys[static_cast<int>(k)] = down; }
    void SetButton(GamepadButton b, bool down) { next.buttons[static_cast<int>(b)] = down; }
    // Holds a pointer at a screen position (creates it if new); Release lets it go on the next frame.
    void HoldPointer(int id, Vector2 screenPosition);
    void ReleasePointer(int id);
    // Moves the mouse (no button) to a screen position: reported as a move in the next frame.
    void MoveMouse(Vector2 screenPosition);

private:
    std::vector<Pointer> previous_;
};

}  // namespace af
