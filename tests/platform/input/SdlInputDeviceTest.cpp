/*
 * Synthetic SDL events go into SDL's queue, and the tests check the input state that the device
 * builds from them on the next poll. The fixture's push helpers fill in one event each, while its
 * poll helper starts from a blank state, so anything that lasts from one frame to the next comes
 * from the device itself. Order matters: events pushed before a poll belong to that frame, and
 * one-frame flags must be gone on the poll after it. Separate tests cover the stick shaping as
 * plain arithmetic, a virtual controller from attach to detach, and who ends up owning the
 * controller subsystem.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/SdlInputDevice.h"
#include "platform/render/DrawList.h"

namespace af::test {
namespace {

// Events pushed into SDL's own queue, read back through the device as the game would see them.
class SdlDevice : public ::testing::Test {
protected:
    // The unequal sides make a swapped axis show up: a finger at (0.25, 0.5) must land on (250,
    // 250), since 0.25 * 1000 and 0.5 * 500 are both 250.
    SdlDevice() { Screen::SetSize(1000, 500); }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error. The fatal assertion leaves Push alone, so the calling test still
    // runs on after a failure.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, so x and y here are not
    // pixels. The touch device is fixed at 1, which leaves the finger id as the only thing telling
    // two fingers apart.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // The source defaults to 0 for a real mouse; passing SDL_TOUCH_MOUSEID marks the event as one
    // SDL made from a touch.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button lay out their fields differently, so the
        // coordinates must be written through the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    InputState Poll() {
        InputState s;
        device.Poll(s);
        return s;
    }
    // The result points into the vector inside s, so it goes stale when s is assigned from another
    // poll; tests must look the pointer up again after that.
    static const Pointer* Find(const InputState& s, int id) {
        for (const Pointer& p : s.pointers)
            if (p.id == id) return &p;
        return nullptr;
    }
    SdlInputDevice device;
};

TEST_F(SdlDevice, KeysHoldAndTapsBetweenFramesCount) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_1, true);
    Key(SDL_SCANCODE_1, false);  // down and up before the frame: a tap
    InputState s = Poll();
    // W has no release queued, so it is both held and newly pressed, while the 1 key is up again
    // by the poll and keeps only its press.
    EXPECT_TRUE(s.keys[int(KeyCode::W)]);
    EXPECT_TRUE(s.keysPressed[int(KeyCode::W)]);
    EXPECT_FALSE(s.keys[int(KeyCode::Alpha1)]);
    EXPECT_TRUE(s.keysPressed[int(KeyCode::Alpha1)]);

    Key(SDL_SCANCODE_W, true, true);  // auto-repeat is not a new press
    s = Poll();
    EXPECT_TRUE(s.keys[int(KeyCode::W)]);
    EXPECT_FALSE(s.keysPressed[int(KeyCode::W)]);
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_Q, true);  // not a game key
    s = Poll();
    EXPECT_FALSE(s.keys[int(KeyCode::W)]);

    struct Case {
        SDL_Scancode code;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_UP, KeyCode::Up}, {SDL_SCANCODE_A, KeyCode::A}, {SDL_SCANCODE_F, KeyCode::F},
                 {SDL_SCANCODE_3, KeyCode::Alpha3}, {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                 {SDL_SCANCODE_RETURN, KeyCode::Return}, {SDL_SCANCODE_F11, KeyCode::F11},
                 {SDL_SCANCODE_P, KeyCode::P}, {SDL_SCANCODE_SPACE, KeyCode::Space},
                 {SDL_SCANCODE_TAB, KeyCode::Tab}, {SDL_SCANCODE_I, KeyCode::I}, {SDL_SCANCODE_L, KeyCode::L},
                 {SDL_SCANCODE_Q, KeyCode::None}};
    // The table ends with Q, which has no game key and must map to None. On a failure the numeric
    // scancode is printed to show which row broke.
    for (const Case& c : cases) EXPECT_EQ(SdlInputDevice::MapScancode(c.code), c.key) << int(c.code);
}

TEST_F(SdlDevice, ControllerButtonsAndTheDpadAreHeldAndPressed) {
    auto button = [](Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        Push(e);
    };
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);  // a tap between two frames still counts
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    InputState s = Poll();
    EXPECT_TRUE(s.buttons[int(GamepadButton::South)] && s.buttonsPressed[int(GamepadButton::South)]);
    // The press flag is kept apart from the held flag: down followed by up within one frame leaves
    // the button not held, yet its press must not be lost.
    EXPECT_FALSE(s.buttons[int(GamepadButton::DpadDown)]);
    EXPECT_TRUE(s.buttonsPressed[int(GamepadButton::DpadDown)]);
    EXPECT_TRUE(s.buttons[int(GamepadButton::DpadLeft)]);
    button(SDL_CONTROLLER_BUTTON_A, false);
    s = Poll();
    EXPECT_FALSE(s.buttons[int(GamepadButton::South)]);
    // No event for the left direction arrived in this frame, so its held state has to come from
    // what the device remembered.
    EXPECT_TRUE(s.buttons[int(GamepadButton::DpadLeft)]);
}

TEST_F(SdlDevice, FingersBecomePointersInPixels) {
    // The SDL ids are large and out of order on purpose for the check: pointers get small ids in
    // the order the fingers land, so 9001 becomes 0 and 42 becomes 1.
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 42, 0.75f, 0.1f);
    InputState s = Poll();
    ASSERT_EQ(s.pointers.size(), 2u);
    const Pointer* a = Find(s, 0);
    const Pointer* b = Find(s, 1);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->pressed && a->down);
    EXPECT_EQ(a->position, (Vector2{250, 250}));
    EXPECT_EQ(b->position, (Vector2{750, 50}));

    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 42, 0.8f, 0.2f);
    s = Poll();
    // Each finger keeps its pointer id for as long as it is tracked, so the same ids find them in
    // the second frame, even though one moved and the other lifted.
    a = Find(s, 0);
    b = Find(s, 1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->pressed);
    EXPECT_EQ(a->position, (Vector2{500, 250}));
    // A lifted finger stays in the list for one frame with released set and down cleared, which
    // gives the game a chance to see the end of the touch.
    EXPECT_TRUE(b->released);
    EXPECT_FALSE(b->down);
    s = Poll();
    EXPECT_EQ(s.pointers.size(), 1u);  // the lifted finger is gone
}

TEST_F(SdlDevice, TheMouseIsPointerMinusOneAndEmulatedMouseEventsAreIgnored) {
    Mouse(SDL_MOUSEMOTION, 100, 200);
    InputState s = Poll();
    EXPECT_TRUE(s.pointers.empty());  // hovering is no press
    EXPECT_EQ(s.mousePosition, (Vector2{100, 200}));
    Mouse(SDL_MOUSEBUTTONDOWN, 120, 220);
    Mouse(SDL_MOUSEBUTTONDOWN, 400, 400, SDL_TOUCH_MOUSEID);  // a touch seen again as a mouse
    s = Poll();
    // Two button presses were queued but one pointer results, at (120, 220) and not (400, 400),
    // because the touch-made press is dropped.
    ASSERT_EQ(s.pointers.size(), 1u);
    EXPECT_EQ(s.pointers[0].id, -1);
    EXPECT_TRUE(s.pointers[0].pressed);
    EXPECT_EQ(s.pointers[0].position, (Vector2{120, 220}));
    Mouse(SDL_MOUSEBUTTONUP, 130, 230);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    Push(wheel);
    s = Poll();
    ASSERT_EQ(s.pointers.size(), 1u);
    EXPECT_TRUE(s.pointers[0].released);
    EXPECT_EQ(s.wheel, -2);
    // The wheel value is the movement within one frame, so a poll with no wheel event must give 0
    // and not repeat the -2.
    EXPECT_EQ(Poll().wheel, 0);
}

TEST_F(SdlDevice, QuitIsReportedAndOtherEventsPassOn) {
    int others = 0;
    // Adding the comparison counts user events alone, so other events that SDL may queue by itself
    // do not disturb the total.
    device.onOtherEvent = [&others](const SDL_Event& e) { others += e.type == SDL_USEREVENT; };
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Push(user);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(Poll().quitRequested);
    EXPECT_EQ(others, 1);
}

// Losing the focus or being minimised (a phone: going to the background) is reported for one frame,
// and lets go of what was held; a mouse move is reported for the frame it happened in.
TEST_F(SdlDevice, FocusLossAndMouseMovesAreReportedOnce) {
    const struct {
        Uint32 type;
        Uint8 windowEvent;
    } cases[] = {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
                 {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
                 {SDL_APP_WILLENTERBACKGROUND, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowEvent);
        Key(SDL_SCANCODE_W, true);
        // This poll lets the device take in the W press first, so the key is really held when the
        // loss arrives. It also shows that a plain key press does not raise the flag.
        EXPECT_FALSE(Poll().focusLost);
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        Push(e);
        InputState s = Poll();
        EXPECT_TRUE(s.focusLost);
        // No key-up was pushed; the focus loss alone must release W, otherwise the key would stay
        // held after its release went to another window.
        EXPECT_FALSE(s.keys[int(KeyCode::W)]);
        EXPECT_FALSE(Poll().focusLost);
    }
    Mouse(SDL_MOUSEMOTION, 5, 6);
    EXPECT_TRUE(Poll().mouseMoved);
    EXPECT_FALSE(Poll().mouseMoved);
    Mouse(SDL_MOUSEMOTION, 50, 60, SDL_TOUCH_MOUSEID);  // a finger, seen again as a mouse
    EXPECT_FALSE(Poll().mouseMoved);
}

TEST(SdlStick, ShapeHasARadialDeadZone) {
    struct Case {
        Vector2 raw, expected;
    } cases[] = {{{0.1f, 0.1f}, {0, 0}},           // 0.14 is inside 0.15
                 {{1, 0}, {1, 0}},
                 {{0, -0.575f}, {0, -0.5f}},        // (0.575 - 0.15) / 0.85
                 {{1, 1}, {0.7071f, 0.7071f}}};     // a square gate's corner stays on the circle
    for (const Case& c : cases) {
        // The dead zone works on the vector's length, not on each axis. For (0.1, 0.1) the length
        // is about 0.141, below 0.15, so the result is zero; for (0, -0.575) it is 0.425 / 0.85 =
        // 0.5 with the direction kept. Lengths above 1 are cut to 1, which turns (1, 1) into
        // (0.7071, 0.7071).
        const Vector2 v = SdlInputDevice::ShapeStick(c.raw, 0.15f);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(SdlDevice, AGameControllerIsOpenedReadAndClosed) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    // A negative index means that SDL could not attach a virtual joystick here, which says nothing
    // about the device, so the test is skipped and not failed.
    if (index < 0) GTEST_SKIP() << "no virtual joystick support: " << SDL_GetError();
    // The controller was attached after the device was constructed, so it takes a poll for the
    // device to notice and open it.
    Poll();
    ASSERT_EQ(device.openControllerCount(), 1);
    // This second handle is only for setting the axes. SDL counts opens of the same joystick, so
    // closing it later does not close the device's own handle.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    // SDL's vertical axis grows downwards while the game's grows upwards, so -32767 must come out
    // as +1.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32767);  // pushed away: up
    InputState s = Poll();
    EXPECT_NEAR(s.leftStick.x, 1, 1e-3f);
    EXPECT_NEAR(s.leftStick.y, 0, 1e-3f);
    EXPECT_NEAR(s.rightStick.y, 1, 1e-3f);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    s = Poll();
    EXPECT_EQ(device.openControllerCount(), 0);
    // The left stick was at full tilt when the controller went away; it has to fall back to zero
    // or the game would keep steering.
    EXPECT_EQ(s.leftStick, (Vector2{0, 0}));
}

// Started early (before the GL driver loads), the controllers are the device's own once it is made:
// nothing stays started after it goes.
TEST(SdlDeviceStart, AnEarlyStartIsTakenOverByTheDeviceMadeLater) {
    // SDL counts starts of each subsystem, so if something else already holds this one, the final
    // check for zero could not succeed.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "game controllers are started elsewhere";
    SdlInputDevice::StartEarly();
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << SDL_GetError();
    {
        // The inner scope destroys the device before the last check, which then shows that the
        // early start was released along with it.
        SdlInputDevice device;
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

}  // namespace
}  // namespace af::test
