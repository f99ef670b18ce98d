#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace af::test {
namespace {

class PointerDispatch : public UiFixture {
protected:
    PointerDispatch() {
        button = Widget<Image>("button", {0, 0}, {300, 120})->gameObject->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
    }
    Vector2 ButtonCentre() const { return OnScreen({960, 540}); }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerDispatch, AClickIsAPressAndReleaseOverTheButton) {
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);

    // Pressed on it, let go elsewhere: no click.
    device.HoldPointer(0, ButtonCentre());
    Frame();
    EXPECT_TRUE(button->isPressed());
    device.HoldPointer(0, {50, 50});
    Frame();
    device.ReleasePointer(0);
    Frame();
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere and slid onto it: the press was not the button's, so no click either.
    device.HoldPointer(0, {50, 50});
    Frame();
    device.HoldPointer(0, ButtonCentre());
    Frame();
    device.ReleasePointer(0);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, AnOverlayAboveTheButtonTakesThePress) {
    // Drawn later (a later sibling), so it lies on top; it handles nothing itself but still blocks.
    Image* overlay = Widget<Image>("overlay", {0, 0}, {1920, 1080});
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui->Raycast(ButtonCentre()), overlay);

    // Not a raycast target, hidden, or in a group that lets pointers through: the button gets it.
    overlay->raycastTarget = false;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
    overlay->raycastTarget = true;
    overlay->gameObject->SetActive(false);
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 2);
    overlay->gameObject->SetActive(true);
    auto* group = overlay->gameObject->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 3);
    group->blocksRaycasts = true;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerDispatch, AHigherCanvasLiesOnTop) {
    GameObject* top = engine.CreateGameObject("popup canvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* cover = engine.CreateGameObject("cover", top);
    cover->AddComponent<RectTransform>()->SetStretch();
    cover->AddComponent<Image>();
    // Created after the button's canvas, yet drawn first when its order is lower.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
    top->GetComponent<Canvas>()->sortingOrder = 5;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, ANonInteractableGroupTakesNoPress) {
    GameObject* panel = Panel("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    button->gameObject->SetParent(panel, false);
    group->interactable = false;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Click());
    group->interactable = true;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(ButtonCentre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, PressedAndDisabledLooksTintTheTargetGraphic) {
    auto* image = button->GetComponent<Image>();
    image->color = {0.2f, 0.8f, 1.0f, 1};
    const auto drawnColour = [this] {
        const DrawList list = Draw();
        EXPECT_FALSE(list.vertices().empty());
        return list.vertices().empty() ? Color{} : list.vertices()[0].color;
    };
    const auto expectColour = [](Color c, Color expected, const char* what) {
        EXPECT_NEAR(c.r, expected.r, 1e-5f) << what;
        EXPECT_NEAR(c.g, expected.g, 1e-5f) << what;
        EXPECT_NEAR(c.b, expected.b, 1e-5f) << what;
        EXPECT_NEAR(c.a, expected.a, 1e-5f) << what;
    };
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->disabledColor = {0.25f, 0.25f, 0.25f, 0.5f};

    Frame();
    expectColour(drawnColour(), {0.2f, 0.8f, 1.0f, 1}, "normal");
    device.HoldPointer(0, ButtonCentre());
    Frame();
    expectColour(drawnColour(), {0.1f, 0.4f, 0.5f, 1}, "pressed");
    device.HoldPointer(0, {10, 10});  // slid off while held: looks normal again
    Frame();
    expectColour(drawnColour(), {0.2f, 0.8f, 1.0f, 1}, "slid off");
    device.ReleasePointer(0);
    Frame();
    button->interactable = false;
    Frame();
    expectColour(drawnColour(), {0.05f, 0.2f, 0.25f, 0.5f}, "disabled");
    // The game's own colour survives the looks.
    EXPECT_EQ(image->color, (Color{0.2f, 0.8f, 1.0f, 1}));
}

TEST_F(PointerDispatch, ADragInsideAScrollViewScrollsInsteadOfClicking) {
    // A 400-unit view on 1200 units of content; the button is a row inside the content.
    GameObject* view = Widget<Image>("view", {0, 0}, {600, 400})->gameObject;
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* contentObject = engine.CreateGameObject("content", view);
    auto* content = contentObject->AddComponent<RectTransform>();
    content->SetAnchored({0.5f, 1}, {0, 0}, {600, 1200}, {0.5f, 1});
    scroll->content = content;
    button->gameObject->SetParent(contentObject, false);
    button->GetComponent<RectTransform>()->SetAnchored({0.5f, 1}, {0, -100}, {300, 120}, {0.5f, 1});
    Frame();
    const Vector2 row = OnScreen(button->GetComponent<RectTransform>()->scaledRect().center());

    device.HoldPointer(0, row);
    Frame();
    device.HoldPointer(0, row + Vector2{0, -4});  // a wobble stays a press
    Frame();
    EXPECT_TRUE(button->isPressed());
    device.HoldPointer(0, row + Vector2{0, -204});  // 200 px up the screen: the content follows
    Frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_NEAR(scroll->normalizedPosition().y, 1 - 200.f / 800.f, 1e-3f);
    device.ReleasePointer(0);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->rect().max.y, 740 + 200, 1e-2f);  // top of the view is y 740
}

}  // namespace
}  // namespace af::test
