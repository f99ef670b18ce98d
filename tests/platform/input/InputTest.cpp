/*
 * Feeds a scripted device to an engine and checks what the static Input calls then report: axes,
 * the last used kind of input, key presses, pointers and the quit request. A test writes the state
 * it wants into the device, runs a frame so the engine reads it, and only then asks Input. Held
 * state stays in the device from frame to frame, so a release has to be written as well. The
 * static calls answer for the engine that is current, which the last test shows by making a second
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "support/LogCapture.h"

namespace af::test {
namespace {

// The device is declared before the engine, so it is destroyed after it and the engine does not
// outlive its input. Both exist before the constructor body connects them.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() { Input::SetDevice(&device); }
    void Frame() { engine.Step(1.0 / 60); }
    ScriptedInputDevice device;
    Engine engine;
};

TEST_F(InputFixture, KeyboardAxes) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},
        {{KeyCode::Right}, 1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::Left}, -1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::Up}, 0, 1},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::Down}, 0, -1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::Left, KeyCode::Right}, 0, 0},  // both ways cancel
        {{KeyCode::A, KeyCode::Left}, -1, 0},     // two keys of one way do not add up
        {{KeyCode::W, KeyCode::D}, 1, 1},
        {{KeyCode::F, KeyCode::Space}, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears the keys of the case before, since the device would otherwise go on holding them.
        device.next = {};
        for (KeyCode k : c.held) device.SetKey(k, true);
        Frame();
        // Exact comparison after a single frame: an axis jumps straight to -1, 0 or 1 without
        // easing in. The two axes are independent, so W with D gives (1, 1), not a vector cut to
        // length 1.
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.held.size();
    }
}

// The kind of input last used, kept while nothing is touched, so a game can show what fits it.
TEST_F(InputFixture, TheLastUsedKindOfInputIsKept) {
    EXPECT_EQ(Input::lastUsed(), InputKind::None);
    // Neighbouring rows differ in kind, so an answer left over from the row before fails the
    // check.
    struct Case {
        const char* what;
        void (*use)(ScriptedInputDevice&);
        InputKind kind;
    } cases[] = {
        {"a finger down", [](ScriptedInputDevice& d) { d.HoldPointer(0, {10, 10}); }, InputKind::Touch},
        {"the mouse moved", [](ScriptedInputDevice& d) { d.MoveMouse({20, 20}); }, InputKind::Mouse},
        {"a key pressed", [](ScriptedInputDevice& d) { d.SetKey(KeyCode::W, true); }, InputKind::Keyboard},
        {"a click", [](ScriptedInputDevice& d) { d.HoldPointer(-1, {30, 30}); }, InputKind::Mouse},
        {"a stick pushed", [](ScriptedInputDevice& d) { d.next.rightStick = {0, 0.8f}; }, InputKind::Gamepad},
        {"the wheel", [](ScriptedInputDevice& d) { d.next.wheel = 1; }, InputKind::Mouse},
        {"a pad button", [](ScriptedInputDevice& d) { d.SetButton(GamepadButton::South, true); }, InputKind::Gamepad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.next = {};
        Frame();  // let go of everything
        c.use(device);
        Frame();
        EXPECT_EQ(Input::lastUsed(), c.kind);
        device.next = {};
        // The drift of 0.1 has to be ignored while the push of 0.8 in the table counts as use.
        // Otherwise a pad lying on the table would take over from the input really in use.
        device.next.rightStick = {0.1f, 0};  // a resting stick's drift is no use
        Frame();
        Frame();
        EXPECT_EQ(Input::lastUsed(), c.kind);
    }
}

TEST_F(InputFixture, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    LogCapture log;
    // The Right key is held so that the zero below comes from the unknown name: \"Horizontal\"
    // would read 1 here, and the lookup minds the case.
    device.SetKey(KeyCode::Right, true);
    Frame();
    EXPECT_EQ(Input::GetAxis("horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("horizontal"), 0);
    // Two reads, one line: a game asking every frame must not fill the log.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"horizontal\""), std::string::npos);
}

TEST_F(InputFixture, KeyDownIsTrueOnlyOnTheFrameTheKeyWentDown) {
    device.SetKey(KeyCode::F, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    Frame();
    // Still held on the second frame, so GetKey stays true while the down edge is spent.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKey(KeyCode::F));
    device.SetKey(KeyCode::F, false);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
    // After a release the same key gives a new edge, so the edge is not a once-only mark.
    device.SetKey(KeyCode::F, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha1));

    // A tap that went down and up between two frames still counts once.
    device.next.keysPressed[static_cast<int>(KeyCode::Alpha2)] = true;
    // Only the press mark was set and not the held state, so GetKeyDown is true while GetKey is
    // false.
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha2));
    EXPECT_FALSE(Input::GetKey(KeyCode::Alpha2));
    // The test does not clear the mark itself, so this frame shows that one press is heard in one
    // frame only.
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha2));
}

TEST_F(InputFixture, PointersReportTheirPressAndReleaseOnce) {
    device.HoldPointer(4, {10, 20});
    Frame();
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_TRUE(Input::pointers()[0].pressed);
    EXPECT_TRUE(Input::pointers()[0].down);
    // The same id moved is the same pointer: still one entry, with a new position and no second
    // press.
    device.HoldPointer(4, {30, 40});
    Frame();
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_FALSE(Input::pointers()[0].pressed);
    EXPECT_EQ(Input::pointers()[0].position, (Vector2{30, 40}));
    device.ReleasePointer(4);
    Frame();
    // A released pointer stays listed for one frame, no longer down, so its end can be noticed.
    // The frame after that drops it.
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_TRUE(Input::pointers()[0].released);
    EXPECT_FALSE(Input::pointers()[0].down);
    Frame();
    EXPECT_TRUE(Input::pointers().empty());
}

TEST_F(InputFixture, AQuitRequestStaysAndEnginesDoNotShareState) {
    device.next.quitRequested = true;
    device.SetKey(KeyCode::Escape, true);
    Frame();
    // The device takes the request back before the second frame, yet Input must still report it.
    device.next.quitRequested = false;
    Frame();
    EXPECT_TRUE(Input::quitRequested());
    {
        Engine other;  // current while it lives: no device, nothing held
        other.Step(1.0 / 60);
        EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
        EXPECT_EQ(Input::device(), nullptr);
    }
    // With the other engine gone the first is current again, and its held key is there without
    // another frame being run.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace af::test
