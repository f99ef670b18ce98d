#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/FocusSystem.h"
#include "platform/ui/Image.h"
#include "UiTestSupport.h"

namespace af::test {
namespace {

// A screen of buttons in a plus shape around a centre one, inside a focus scope.
class Focus : public UiFixture {
protected:
    Focus() {
        screen = Panel("Screen");
        scope = screen->AddComponent<FocusScope>();
        scope->onBack = [this] { ++backs; };
        centre = MakeButton("Centre", {0, 0});
        up = MakeButton("Up", {0, 200});
        down = MakeButton("Down", {40, -200});  // a little off the line: still the one below
        left = MakeButton("Left", {-300, 0});
        right = MakeButton("Right", {300, 30});
        farRight = MakeButton("FarRightHigh", {500, 400});
        scope->firstFocus = centre;
        focus = &engine.GetSystem<FocusSystem>();
    }
    Button* MakeButton(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
        Button* b = Widget<Image>(name, at, {160, 80}, parent ? parent : screen)->gameObject->AddComponent<Button>();
        b->AddListener([this, name] { clicks += name + ";"; });
        return b;
    }
    DrawList Highlight() {
        DrawList list;
        focus->BuildScreenLayer(list);
        return list;
    }
    // One frame with a key held, then one with it let go.
    void Press(KeyCode k) {
        device.SetKey(k, true);
        Frame();
        device.SetKey(k, false);
        Frame();
    }
    void Press(GamepadButton b) {
        device.SetButton(b, true);
        Frame();
        device.SetButton(b, false);
        Frame();
    }

    GameObject* screen = nullptr;
    FocusScope* scope = nullptr;
    FocusSystem* focus = nullptr;
    Button *centre, *up, *down, *left, *right, *farRight;
    std::string clicks;
    int backs = 0;
};

TEST_F(Focus, KeysMoveAVisibleFocusAndPressTheFocusedButton) {
    Frame();
    EXPECT_EQ(focus->focused(), centre);
    EXPECT_FALSE(focus->highlightVisible());  // nothing drawn until a key is used
    EXPECT_TRUE(Highlight().commands().empty());

    Press(KeyCode::Right);  // the first key only shows where the focus is
    EXPECT_TRUE(focus->highlightVisible());
    EXPECT_EQ(focus->focused(), centre);
    EXPECT_FALSE(Highlight().commands().empty());

    Press(KeyCode::Right);
    EXPECT_EQ(focus->focused(), right);
    Press(KeyCode::Left);
    EXPECT_EQ(focus->focused(), centre);
    Press(GamepadButton::DpadUp);
    EXPECT_EQ(focus->focused(), up);
    Press(KeyCode::Up);  // nothing above: stays
    EXPECT_EQ(focus->focused(), up);
    Press(KeyCode::Down);
    EXPECT_EQ(focus->focused(), centre);
    Press(GamepadButton::DpadDown);
    EXPECT_EQ(focus->focused(), down);
    Press(KeyCode::Tab);
    EXPECT_EQ(focus->focused(), left);
    Press(KeyCode::Return);
    Press(GamepadButton::South);
    EXPECT_EQ(clicks, "Left;Left;");
    Press(KeyCode::Escape);
    Press(GamepadButton::East);
    EXPECT_EQ(backs, 2);

    // A pointer press hides the highlight; the focus stays where it was.
    Tap(OnScreen(canvas->canvasRect().center() + Vector2{0, 200}));
    EXPECT_FALSE(focus->highlightVisible());
    EXPECT_EQ(focus->focused(), left);
    EXPECT_EQ(clicks, "Left;Left;Up;");
}

// Down and up again before the frame began: a quick tap, or any key on a slow frame.
TEST_F(Focus, AKeyTappedBetweenTwoFramesMovesTheFocusOnce) {
    auto tap = [this](KeyCode k) {
        device.next.keysPressed[int(k)] = true;
        Frame();
    };
    tap(KeyCode::Right);  // shows the focus
    tap(KeyCode::Right);
    EXPECT_EQ(focus->focused(), right);
    Frame();
    EXPECT_EQ(focus->focused(), right) << "a tap steps once";
    tap(KeyCode::Left);
    EXPECT_EQ(focus->focused(), centre);
    device.next.buttonsPressed[int(GamepadButton::DpadDown)] = true;
    Frame();
    EXPECT_EQ(focus->focused(), down);
}

TEST_F(Focus, AHeldDirectionRepeatsAtItsPaceAndTheStickSteersToo) {
    Press(KeyCode::Right);  // show
    device.SetKey(KeyCode::Left, true);
    Frame();  // moves at once
    EXPECT_EQ(focus->focused(), left);
    device.SetKey(KeyCode::Left, false);
    Frame();
    device.next.leftStick = {0.9f, 0.1f};
    Frame();
    EXPECT_EQ(focus->focused(), centre);
    // Held on: nothing until the repeat delay (0.4 s), then one step per interval (0.12 s).
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(focus->focused(), centre);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(focus->focused(), right);
}

TEST_F(Focus, UnusableButtonsAreSkippedAndADialogTakesOverItsOwnButtons) {
    right->interactable = false;
    up->gameObject->SetActive(false);
    GameObject* offscreen = Panel("Offscreen", screen);
    MakeButton("Gone", {1500, 0}, offscreen);  // off the canvas: a panel slid away
    Frame();
    const std::vector<Button*> candidates = focus->Candidates(*scope);
    EXPECT_EQ(candidates.size(), 4u);  // centre, down, left, far right
    EXPECT_EQ(FocusSystem::Neighbour(candidates, *centre, {1, 0}), farRight);

    // A dialog on a higher layer: only its buttons, and its own way back.
    GameObject* dialog = Panel("Dialog", screen);
    auto* dialogScope = dialog->AddComponent<FocusScope>();
    dialogScope->layer = 1;
    int closed = 0;
    dialogScope->onBack = [&closed, dialog] {
        ++closed;
        dialog->SetActive(false);
    };
    Button* ok = MakeButton("Ok", {0, -100}, dialog);
    Frame();
    EXPECT_EQ(focus->ActiveScope(), dialogScope);
    EXPECT_EQ(focus->focused(), ok);
    EXPECT_EQ(focus->Candidates(*scope).size(), 4u);  // the dialog's button is not the screen's
    Press(KeyCode::Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(backs, 0);
    Frame();
    EXPECT_EQ(focus->ActiveScope(), scope);
    EXPECT_EQ(focus->focused(), centre);  // back where it was

    // A group that is not interactable (a map being revealed) takes every button out.
    screen->AddComponent<CanvasGroup>()->interactable = false;
    Frame();
    EXPECT_EQ(focus->focused(), nullptr);
    Press(KeyCode::Return);
    EXPECT_EQ(clicks, "");
}

TEST_F(Focus, AChosenButtonThatTurnsUnusableHandsTheFocusToItsNearestNeighbour) {
    Frame();
    Press(KeyCode::Right);  // shows the focus
    Press(KeyCode::Right);
    Press(KeyCode::Right);
    ASSERT_EQ(focus->focused(), farRight);
    // Pressed, it turns unusable (an upgrade bought to its last level): the focus stays nearby, on the
    // right-hand button, not back on the screen's first one, so the next Return does not leave.
    farRight->interactable = false;
    Frame();
    EXPECT_EQ(focus->focused(), right);
    Press(KeyCode::Return);
    EXPECT_EQ(clicks, "Right;");

    // Gone altogether (its panel removed): nothing to measure from, so the screen's own order again.
    engine.Destroy(right->gameObject);
    Frame();
    Frame();
    EXPECT_EQ(focus->focused(), centre);
}

TEST_F(Focus, NoScopeMeansKeysAreLeftToTheGame) {
    screen->SetActive(false);
    Frame();
    EXPECT_EQ(focus->ActiveScope(), nullptr);
    Press(KeyCode::Return);
    Press(KeyCode::Escape);
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(backs, 0);
}

}  // namespace
}  // namespace af::test
