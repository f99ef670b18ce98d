/*
 * Turns SDL's event queue into one input state per frame. Poll clears the last frame's edges,
 * drains the queue through Handle into the held keys, buttons and pointers, and copies those out;
 * only the sticks are read straight from the open controllers. Mouse and fingers share one pointer
 * list and are told apart by id, and a pointer that went up stays listed for the frame that
 * reports its release. Losing the focus or going to the background lets go of everything held,
 * because the matching up events may never come.
 */
#include "platform/input/SdlInputDevice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/render/DrawList.h"

namespace af {

namespace {
// The same mask starts and quits the subsystems, so SDL's reference counts stay balanced.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
// Negative, so it can never equal a finger's id, which counts up from 0.
constexpr int kMousePointer = -1;

// SDL's axes run from -32768 to 32767, so the far negative end divides to slightly less than -1
// and needs the clamp.
float AxisValue(SDL_GameController* c, SDL_GameControllerAxis axis) {
    return std::clamp(SDL_GameControllerGetAxis(c, axis) / 32767.f, -1.f, 1.f);
}
}  // namespace

namespace {
// True while a start made by StartEarly waits for a device to take it over.
bool& StartedEarly() {
    static bool started = false;
    return started;
}
}  // namespace

// Calling it again while a start is waiting does nothing. A failed start leaves the flag false, so
// the constructor tries once more.
void SdlInputDevice::StartEarly() {
    if (!StartedEarly()) StartedEarly() = SDL_InitSubSystem(kSubsystems) == 0;
}

SdlInputDevice::SdlInputDevice() {
    // Taking over an early start clears the flag and skips the second init. A further device then
    // makes a start of its own, and each destructor quits exactly one.
    if (std::exchange(StartedEarly(), false) || SDL_InitSubSystem(kSubsystems) == 0) {
        started_ = true;
    } else {
        Debug::Log(std::string("Input: SDL events unavailable (") + SDL_GetError() + "); no keyboard, touch or gamepad");
    }
}

SdlInputDevice::~SdlInputDevice() {
    // The controllers are closed while their subsystem is still running; quitting comes last.
    for (Controller& c : controllers_) SDL_GameControllerClose(c.handle);
    controllers_.clear();
    if (started_) SDL_QuitSubSystem(kSubsystems);
}

// Scancodes name a key's place on the keyboard, not its letter, so the W, A, S, D group keeps its
// shape on other layouts.
KeyCode SdlInputDevice::MapScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_A: return KeyCode::A;
        case SDL_SCANCODE_D: return KeyCode::D;
        case SDL_SCANCODE_F: return KeyCode::F;
        case SDL_SCANCODE_S: return KeyCode::S;
        case SDL_SCANCODE_W: return KeyCode::W;
        case SDL_SCANCODE_P: return KeyCode::P;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        case SDL_SCANCODE_1: case SDL_SCANCODE_KP_1: return KeyCode::Alpha1;
        case SDL_SCANCODE_2: case SDL_SCANCODE_KP_2: return KeyCode::Alpha2;
        case SDL_SCANCODE_3: case SDL_SCANCODE_KP_3: return KeyCode::Alpha3;
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // phone back button
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_F11: return KeyCode::F11;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_I: return KeyCode::I;
        case SDL_SCANCODE_J: return KeyCode::J;
        case SDL_SCANCODE_K: return KeyCode::K;
        case SDL_SCANCODE_L: return KeyCode::L;
        default: return KeyCode::None;
    }
}

// Scales the length and keeps the direction. With a dead zone of 0.15, a push of (0.575, 0) has
// length 0.575 and becomes 0.425 / 0.85 = 0.5, giving (0.5, 0). A corner reading of (1, 1) is
// capped at length 1, about (0.71, 0.71).
Vector2 SdlInputDevice::ShapeStick(Vector2 raw, float deadZone) {
    const float m = raw.magnitude();
    if (m <= deadZone || m <= 0) return {};
    const float shaped = std::min(1.f, (m - deadZone) / (1 - deadZone));
    return raw * (shaped / m);
}

// ---------------------------------------------------------------- frame

void SdlInputDevice::StartNewFrame() {
    // Must run before the flags are reset, since `released` is what marks a pointer as already
    // reported. Held keys, buttons and pointers are left alone here; only the edges and the
    // one-frame values start afresh.
    std::erase_if(pointers_, [](const Pointer& p) { return p.released && !p.down; });
    for (Pointer& p : pointers_) p.pressed = p.released = false;
    std::fill(std::begin(keysPressed_), std::end(keysPressed_), false);
    std::fill(std::begin(buttonsPressed_), std::end(buttonsPressed_), false);
    wheel_ = 0;
    mouseMoved_ = focusLost_ = false;
}

void SdlInputDevice::Poll(InputState& state) {
    StartNewFrame();
    // Without a started SDL the queue is not touched, and the state is filled with nothing held.
    if (started_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }
    std::copy(std::begin(keys_), std::end(keys_), std::begin(state.keys));
    std::copy(std::begin(keysPressed_), std::end(keysPressed_), std::begin(state.keysPressed));
    std::copy(std::begin(buttons_), std::end(buttons_), std::begin(state.buttons));
    std::copy(std::begin(buttonsPressed_), std::end(buttonsPressed_), std::begin(state.buttonsPressed));
    state.pointers = pointers_;
    state.mousePosition = mouse_;
    state.wheel = wheel_;
    state.mouseMoved = mouseMoved_;
    state.focusLost = focusLost_;
    state.touchScreen = started_ && SDL_GetNumTouchDevices() > 0;
    // Once set, the quit request is not cleared by a new frame, so every later state carries it
    // too.
    state.quitRequested = quit_;
    // Comes after the events, so a controller added or removed in this frame is already accounted
    // for.
    ReadSticks(state);
}

void SdlInputDevice::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:  // a phone's home button or an incoming call
            ReleaseEverything();
            focusLost_ = true;
            if (onOtherEvent) onOtherEvent(e);
            break;
        case SDL_KEYDOWN: OnKey(e.key, true); break;
        case SDL_KEYUP: OnKey(e.key, false); break;
        case SDL_MOUSEBUTTONDOWN: OnMouseButton(e.button, true); break;
        case SDL_MOUSEBUTTONUP: OnMouseButton(e.button, false); break;
        case SDL_MOUSEMOTION:
            // Touches also arrive as emulated mouse events; the finger events already carry them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = WindowToPixels(e.motion.windowID, float(e.motion.x), float(e.motion.y));
            mouseMoved_ = true;
            // Does nothing unless the left button is held: a hovering mouse changes only the mouse
            // position and has no pointer.
            PointerMove(kMousePointer, mouse_);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its steps with the sign reversed, which is undone here.
            // Several wheel events in one frame add up.
            wheel_ += float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger);
            break;
        case SDL_CONTROLLERBUTTONDOWN: OnControllerButton(e.cbutton, true); break;
        case SDL_CONTROLLERBUTTONUP: OnControllerButton(e.cbutton, false); break;
        case SDL_CONTROLLERDEVICEADDED: AddController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: RemoveController(e.cdevice.which); break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window had the focus would otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                ReleaseEverything();
                focusLost_ = true;
            }
            if (onOtherEvent) onOtherEvent(e);
            break;
        default:
            if (onOtherEvent) onOtherEvent(e);
            break;
    }
}

// ---------------------------------------------------------------- keys

void SdlInputDevice::OnKey(const SDL_KeyboardEvent& key, bool down) {
    const KeyCode k = MapScancode(key.keysym.scancode);
    if (k == KeyCode::None) return;
    const int i = static_cast<int>(k);
    // A press is recorded apart from the held state, so a key that goes down and up within one
    // frame still shows as pressed although it ends up not held. Auto-repeat never counts as a new
    // press.
    if (down && !key.repeat && !keys_[i]) keysPressed_[i] = true;
    keys_[i] = down;
}

void SdlInputDevice::OnControllerButton(const SDL_ControllerButtonEvent& b, bool down) {
    // Count is only a starting value: buttons not listed below return before it could be used as
    // an index.
    GamepadButton button = GamepadButton::Count;
    switch (b.button) {
        case SDL_CONTROLLER_BUTTON_A: button = GamepadButton::South; break;
        case SDL_CONTROLLER_BUTTON_B: button = GamepadButton::East; break;
        case SDL_CONTROLLER_BUTTON_X: button = GamepadButton::West; break;
        case SDL_CONTROLLER_BUTTON_Y: button = GamepadButton::North; break;
        case SDL_CONTROLLER_BUTTON_BACK: button = GamepadButton::Back; break;
        case SDL_CONTROLLER_BUTTON_START: button = GamepadButton::Start; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: button = GamepadButton::DpadUp; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = GamepadButton::DpadDown; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = GamepadButton::DpadLeft; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = GamepadButton::DpadRight; break;
        default: return;
    }
    const int i = static_cast<int>(button);
    if (down && !buttons_[i]) buttonsPressed_[i] = true;
    buttons_[i] = down;
}

// Pointers are marked released, not removed, so whoever follows them sees the drag end. Presses
// already recorded this frame are kept. Forgetting the fingers means that later motion or up
// events from one still on the screen find no id and are ignored, until it touches down again.
void SdlInputDevice::ReleaseEverything() {
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(buttons_), std::end(buttons_), false);
    for (Pointer& p : pointers_)
        if (p.down) {
            p.down = false;
            p.released = true;
        }
    fingers_.clear();
}

// ---------------------------------------------------------------- pointers

Vector2 SdlInputDevice::WindowToPixels(Uint32 windowId, float x, float y) const {
    // On a high-density display the window's size in points is smaller than its output in pixels.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int ww = 0, wh = 0;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    // With no such window, or a size not yet known, the position passes through unscaled.
    // Otherwise a window 800 points wide with 1600 pixels of output turns x = 100 into 200.
    if (ww <= 0 || wh <= 0 || Screen::width() <= 0 || Screen::height() <= 0) return {x, y};
    return {x * Screen::width() / float(ww), y * Screen::height() / float(wh)};
}

void SdlInputDevice::OnMouseButton(const SDL_MouseButtonEvent& b, bool down) {
    // Only the left button acts as a pointer. Emulated clicks from touches are dropped, or one tap
    // would make both a finger pointer and a mouse pointer.
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    mouse_ = WindowToPixels(b.windowID, float(b.x), float(b.y));
    if (down)
        PointerDown(kMousePointer, mouse_);
    else
        PointerUp(kMousePointer, mouse_);
}

int SdlInputDevice::FingerPointerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    for (const Finger& f : fingers_)
        if (f.touch == touch && f.finger == finger) return f.pointerId;
    // Neither the mouse's id nor a possible finger id; OnFinger tests for any negative value.
    if (!create) return -2;
    // Fingers get the smallest free small id, so ids stay readable and never collide with the mouse.
    int id = 0;
    // The pointer list is searched as well because a finger lifted this frame has already left
    // `fingers_` while its pointer still has a release to report. If finger 0 goes up and another
    // comes down in the same frame, the new one gets id 1; reusing 0 would turn the release into a
    // hold.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointerId == id; }) ||
           std::any_of(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; }))
        ++id;
    fingers_.push_back({touch, finger, id});
    return id;
}

void SdlInputDevice::OnFinger(const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // mouse emulated as touch; the mouse path has it
    // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1600 pixels wide
    // becomes 800.
    const Vector2 pos{f.x * float(Screen::width()), f.y * float(Screen::height())};
    if (f.type == SDL_FINGERDOWN) {
        PointerDown(FingerPointerId(f.touchId, f.fingerId, true), pos);
        return;
    }
    const int id = FingerPointerId(f.touchId, f.fingerId, false);
    if (id < 0) return;  // a finger that went down before we listened
    if (f.type == SDL_FINGERMOTION) {
        PointerMove(id, pos);
        return;
    }
    PointerUp(id, pos);
    // Only the link from finger to id goes now; the pointer itself stays until StartNewFrame so
    // that its release is reported.
    std::erase_if(fingers_, [id](const Finger& x) { return x.pointerId == id; });
}

void SdlInputDevice::PointerDown(int id, Vector2 position) {
    for (Pointer& p : pointers_)
        if (p.id == id) {
            // Down again in the frame it went up: it is simply held (the tap in between is lost).
            p.position = position;
            p.down = true;
            p.released = false;
            return;
        }
    Pointer p;
    p.id = id;
    p.position = position;
    p.down = p.pressed = true;
    pointers_.push_back(p);
}

void SdlInputDevice::PointerMove(int id, Vector2 position) {
    // The check for `down` keeps a released pointer at the place where it was let go.
    for (Pointer& p : pointers_)
        if (p.id == id && p.down) p.position = position;
}

// `pressed` is left as it was, so a tap that starts and ends within one frame is reported with
// both edges set and `down` false. An up without a matching down changes nothing.
void SdlInputDevice::PointerUp(int id, Vector2 position) {
    for (Pointer& p : pointers_)
        if (p.id == id && p.down) {
            p.position = position;
            p.down = false;
            p.released = true;
        }
}

// ---------------------------------------------------------------- game controllers

void SdlInputDevice::AddController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Debug::Log(std::string("Input: a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The added event carries a device index but the removed event an instance id, so the instance
    // id is what gets stored for finding the controller again.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL announces controllers present at start-up too; opening one twice only adds a reference.
    for (const Controller& known : controllers_)
        if (known.instance == instance) {
            // Drops just the extra reference; the handle already in the list stays open.
            SDL_GameControllerClose(c);
            return;
        }
    controllers_.push_back({instance, c});
    const char* name = SDL_GameControllerName(c);
    Debug::Log(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputDevice::RemoveController(SDL_JoystickID instance) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
        if (it->instance == instance) {
            SDL_GameControllerClose(it->handle);
            controllers_.erase(it);
            Debug::Log("Input: game controller disconnected");
            return;
        }
}

void SdlInputDevice::ReadSticks(InputState& state) const {
    // With several controllers the one pushed furthest wins, so an idle pad never masks a used one.
    Vector2 left, right;
    for (const Controller& c : controllers_) {
        // SDL's vertical axis grows downwards, hence the minus sign for y up. Lengths are compared
        // after the dead zone, so drift inside it counts as 0. Left and right are chosen
        // separately and may come from different controllers.
        const Vector2 l = ShapeStick({AxisValue(c.handle, SDL_CONTROLLER_AXIS_LEFTX),
                                      -AxisValue(c.handle, SDL_CONTROLLER_AXIS_LEFTY)},
                                     stickDeadZone);
        const Vector2 r = ShapeStick({AxisValue(c.handle, SDL_CONTROLLER_AXIS_RIGHTX),
                                      -AxisValue(c.handle, SDL_CONTROLLER_AXIS_RIGHTY)},
                                     stickDeadZone);
        if (l.sqrMagnitude() > left.sqrMagnitude()) left = l;
        if (r.sqrMagnitude() > right.sqrMagnitude()) right = r;
    }
    state.leftStick = left;
    state.rightStick = right;
}

}  // namespace af
