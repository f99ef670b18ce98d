#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

namespace af::test {
namespace {

// A vertical bar 40x500 at the canvas centre (screen y 290..790) with a handle covering a fifth.
class ScrollbarFixture : public UiFixture {
protected:
    ScrollbarFixture() {
        bar = Widget<Image>("bar", {0, 0}, {40, 500})->gameObject->AddComponent<Scrollbar>();
        GameObject* handle = engine.CreateGameObject("handle", bar->gameObject);
        handle->AddComponent<RectTransform>();
        handle->AddComponent<Image>();
        bar->handleRect = handle->GetComponent<RectTransform>();
        bar->size = 0.2f;
        bar->AddListener([this](float v) { heard.push_back(v); });
        Frame();
    }
    // Screen point at a height along the track, canvas units from its bottom.
    Vector2 AtTrack(float fromBottom) const { return OnScreen({960, 290 + fromBottom}); }
    Scrollbar* bar = nullptr;
    std::vector<float> heard;
};

TEST_F(ScrollbarFixture, DraggingTheHandleMovesTheValue) {
    // The handle is 100 long, so its centre travels from 50 to 450.
    ASSERT_FLOAT_EQ(bar->handleRect->rect().max.y, 290 + 100);
    device.HoldPointer(0, AtTrack(60));  // on the handle, 10 above its centre
    Frame();
    EXPECT_FLOAT_EQ(bar->value(), 0);  // grabbing does not jump
    device.HoldPointer(0, AtTrack(260));
    Frame();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->handleRect->rect().center().y, 290 + 250, 1e-2f);
    device.HoldPointer(0, AtTrack(900));  // past the end
    Frame();
    EXPECT_FLOAT_EQ(bar->value(), 1);
    device.ReleasePointer(0);
    Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0], 0.5f, 1e-4f);

    // A press on the bare track brings the handle's centre there.
    Tap(AtTrack(150));
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
}

TEST_F(ScrollbarFixture, TheWheelActsOnTheBarUnderTheMouse) {
    bar->SetValue(0.5f);
    device.next.mousePosition = AtTrack(250);
    device.next.wheel = 2;
    Frame();
    EXPECT_NEAR(bar->value(), 0.7f, 1e-5f);
    Frame();  // the wheel is one frame's
    EXPECT_NEAR(bar->value(), 0.7f, 1e-5f);
    device.next.mousePosition = {20, 20};  // elsewhere: nothing
    device.next.wheel = -3;
    Frame();
    EXPECT_NEAR(bar->value(), 0.7f, 1e-5f);
}

TEST_F(ScrollbarFixture, AScrollViewAndItsBarMoveTogether) {
    GameObject* view = Widget<Image>("view", {-400, 0}, {600, 400})->gameObject;
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* contentObject = engine.CreateGameObject("content", view);
    auto* content = contentObject->AddComponent<RectTransform>();
    content->SetAnchored({0.5f, 1}, {0, 0}, {600, 1600}, {0.5f, 1});
    scroll->content = content;
    bar->SetValue(0);  // the game puts the list at its bottom end before the first frame
    scroll->verticalScrollbar = bar;
    Frame();
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);  // the view took the bar's value
    EXPECT_NEAR(content->rect().min.y, 340, 1e-2f);      // the content's bottom at the view's bottom
    EXPECT_NEAR(bar->size, 0.25f, 1e-5f);                // the view shows a quarter of the content

    // The bar drives the view: half way down shows the middle of the 1200 hidden units.
    bar->SetValue(0.5f);
    Frame();
    EXPECT_NEAR(content->rect().max.y, 740 + 600, 1e-2f);

    // The wheel over the view drives the bar.
    device.next.mousePosition = OnScreen({560, 540});
    device.next.wheel = 1;
    Frame();
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.6f, 1e-5f);
    EXPECT_NEAR(bar->value(), 0.6f, 1e-5f);
    scroll->SetNormalizedPosition({0, 1});
    Frame();
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_NEAR(content->rect().max.y, 740, 1e-2f);  // the content's top at the view's top
}

}  // namespace
}  // namespace af::test
