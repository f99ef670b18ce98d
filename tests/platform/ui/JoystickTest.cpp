#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"

namespace af::test {
namespace {

// Two 300-unit sticks, left and right on a 1920x1080 screen, each inside its own panel group.
class Joysticks : public UiFixture {
protected:
    Joysticks() {
        move = Stick("joystick_Move", {-600, -200});
        aim = Stick("joystick_Rotate", {600, -200});
        move->gamepadStick = Joystick::GamepadStick::Left;
        aim->gamepadStick = Joystick::GamepadStick::Right;
        Frame();
    }
    Joystick* Stick(const char* name, Vector2 at) {
        GameObject* panel = Panel(std::string(name) + " panel");
        panel->AddComponent<CanvasGroup>();
        return Widget<Joystick>(name, at, {300, 300}, panel);
    }
    // Screen point offset (canvas units, y up) from a stick's centre.
    Vector2 From(const Joystick* j, Vector2 offset) const {
        return OnScreen(j->rectTransform()->scaledRect().center() + offset);
    }
    Joystick* move = nullptr;
    Joystick* aim = nullptr;
};

TEST_F(Joysticks, TwoTouchesDriveTwoSticksAtOnce) {
    device.HoldPointer(3, From(move, {0, 0}));
    device.HoldPointer(7, From(aim, {0, 0}));
    Frame();
    EXPECT_TRUE(move->isHeld());
    EXPECT_TRUE(aim->isHeld());
    device.HoldPointer(3, From(move, {75, 0}));   // half the radius to the right
    device.HoldPointer(7, From(aim, {0, -150}));  // the full radius down
    Frame();
    EXPECT_NEAR(move->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(move->Vertical(), 0, 1e-4f);
    EXPECT_NEAR(aim->Horizontal(), 0, 1e-4f);
    EXPECT_NEAR(aim->Vertical(), -1, 1e-4f);

    // Letting go of one resets only that one; the other keeps its finger.
    device.ReleasePointer(3);
    device.HoldPointer(7, From(aim, {-150, 0}));
    Frame();
    EXPECT_FALSE(move->isHeld());
    EXPECT_EQ(move->Direction(), (Vector2{0, 0}));
    EXPECT_NEAR(aim->Horizontal(), -1, 1e-4f);
    EXPECT_EQ(aim->heldPointer(), 7);
}

TEST_F(Joysticks, EachStickKeepsTheFingerThatTookIt) {
    device.HoldPointer(1, From(move, {0, 0}));
    Frame();
    // A second finger landing on the held stick, and the first wandering far outside it.
    device.HoldPointer(2, From(move, {10, 10}));
    device.HoldPointer(1, From(move, {0, 600}));
    Frame();
    EXPECT_EQ(move->heldPointer(), 1);
    EXPECT_NEAR(move->Vertical(), 1, 1e-4f);  // clamped to the circle
    device.ReleasePointer(2);
    Frame();
    EXPECT_TRUE(move->isHeld());
    EXPECT_NEAR(move->Vertical(), 1, 1e-4f);
}

TEST_F(Joysticks, TheInputIsClampedToTheUnitCircleWithADeadZone) {
    move->deadZone = 0.2f;
    move->handleRange = 0.5f;  // full deflection at 75 units
    struct Case {
        Vector2 offset;
        Vector2 expected;
    } cases[] = {
        {{10, 0}, {0, 0}},            // inside the dead zone (0.13)
        {{0, 30}, {0, 0.4f}},         // outside it, not rescaled
        {{300, 300}, {0.7071f, 0.7071f}},  // far out on the diagonal: on the circle
        {{-75, 0}, {-1, 0}},
    };
    device.HoldPointer(0, From(move, {0, 0}));
    Frame();
    for (const Case& c : cases) {
        device.HoldPointer(0, From(move, c.offset));
        Frame();
        EXPECT_NEAR(move->Horizontal(), c.expected.x, 1e-3f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(move->Vertical(), c.expected.y, 1e-3f) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(Joysticks, TheGamepadFeedsAStickNoFingerHolds) {
    device.next.leftStick = {0.3f, -0.4f};
    device.next.rightStick = {2, 0};  // a bad reading is still kept on the circle
    Frame();
    EXPECT_NEAR(move->Horizontal(), 0.3f, 1e-5f);
    EXPECT_NEAR(move->Vertical(), -0.4f, 1e-5f);
    EXPECT_NEAR(aim->Horizontal(), 1, 1e-5f);

    // A finger takes over from the pad, and on release the pad is back.
    device.HoldPointer(0, From(move, {-150, 0}));
    Frame();
    EXPECT_NEAR(move->Horizontal(), -1, 1e-5f);
    device.ReleasePointer(0);
    Frame();
    EXPECT_NEAR(move->Horizontal(), 0.3f, 1e-5f);
    device.next.leftStick = {};
    Frame();
    EXPECT_EQ(move->Direction(), (Vector2{0, 0}));
}

TEST_F(Joysticks, TheMouseDragsAStickAndTheKnobIsDrawnWhereItPoints) {
    device.HoldPointer(-1, From(move, {0, 0}));
    Frame();
    device.HoldPointer(-1, From(move, {0, 150}));
    Frame();
    EXPECT_NEAR(move->Vertical(), 1, 1e-4f);
    aim->gameObject->SetActive(false);
    const DrawList l = Draw();
    // Base then knob, as two discs; the knob's centre is the first vertex of its fan.
    ASSERT_GE(l.vertices().size(), 6u);
    const Vector2 knobCentre = l.vertices()[l.vertices().size() / 2].position;
    const Vector2 expected = From(move, {0, 150});
    EXPECT_NEAR(knobCentre.x, expected.x, 1e-3f);
    EXPECT_NEAR(knobCentre.y, expected.y, 1e-3f);
    // The stick's panel alpha dims both.
    move->gameObject->parent()->GetComponent<CanvasGroup>()->alpha = 0.2f;
    const DrawList dimmed = Draw();
    ASSERT_FALSE(dimmed.vertices().empty());
    for (const DrawVertex& v : dimmed.vertices()) EXPECT_LE(v.color.a, 0.2f + 1e-6f);
}

}  // namespace
}  // namespace af::test
