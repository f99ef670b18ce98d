// A sideways scroll view under a mask: what lies outside the viewport is cut away when drawn (quads cut
// at its edge, labels marked to be cut) and takes no presses; a row laid out by HorizontalLayoutGroup;
// buttons under an overlay or outside the mask never take the keyboard focus; and the view glides to
// keep the focused button in its middle.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/FocusSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace af::test {
namespace {

// A 1000x300 viewport at the canvas centre (x 460..1460) holding a row of eight 300-wide cards, 50 apart.
class MaskedScrollView : public UiFixture {
protected:
    MaskedScrollView() {
        screen = Panel("Screen");
        scope = screen->AddComponent<FocusScope>();
        Image* viewImage = Widget<Image>("Viewport", {0, 0}, {1000, 300}, screen);
        viewImage->color = {0, 0, 0, 0};
        viewport = viewImage->gameObject;
        viewport->AddComponent<RectMask2D>();
        view = viewport->AddComponent<ScrollRect>();
        view->vertical = false;
        view->horizontal = true;
        view->followFocus = true;
        content = engine.CreateGameObject("Content", viewport);
        auto* rt = content->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
        rt->sizeDelta = {0, 0};
        content->AddComponent<HorizontalLayoutGroup>()->spacing = 50;
        view->content = rt;
        for (int i = 0; i < 8; ++i) {
            Button* b = Widget<Image>("Card" + std::to_string(i), {0, 0}, {300, 200}, content)
                            ->gameObject->AddComponent<Button>();
            b->AddListener([this, i] { clicked = i; });
            cards.push_back(b);
        }
        Frame();
        Frame();
    }
    float CardLeft(int i) const { return cards[size_t(i)]->GetComponent<RectTransform>()->rect().min.x; }

    GameObject* screen = nullptr;
    FocusScope* scope = nullptr;
    GameObject* viewport = nullptr;
    GameObject* content = nullptr;
    ScrollRect* view = nullptr;
    std::vector<Button*> cards;
    int clicked = -1;
};

TEST_F(MaskedScrollView, TheRowIsLaidOutAndWhatLiesOutsideTheViewportIsCutAway) {
    EXPECT_FLOAT_EQ(CardLeft(0), 460);
    EXPECT_FLOAT_EQ(CardLeft(1), 460 + 350);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->rect().size().x, 8 * 300 + 7 * 50);
    // Card 2 spans 1160..1460, card 3 1510..1810: the first fits, the second is wholly outside.
    const DrawList list = Draw();
    float rightmost = 0;
    for (const DrawVertex& v : list.vertices()) rightmost = std::max(rightmost, v.position.x);
    EXPECT_NEAR(rightmost, 1460, 0.01f) << "nothing drawn right of the viewport";
    EXPECT_EQ(list.vertices().size() % 3, 0u);
    // A card half out is cut at the edge, its texture coordinates cut with it.
    view->SetNormalizedPosition({0.1f, 1});
    Frame();
    const DrawList moved = Draw();
    float leftmost = 1e9f;
    for (const DrawVertex& v : moved.vertices()) leftmost = std::min(leftmost, v.position.x);
    EXPECT_NEAR(leftmost, 460, 0.01f);

    // A press on a card outside the mask reaches nothing of it.
    view->SetNormalizedPosition({0, 1});
    Frame();
    Tap(OnScreen({1600, 540}));
    EXPECT_EQ(clicked, -1);
    Tap(OnScreen({1300, 540}));
    EXPECT_EQ(clicked, 2);
}

TEST_F(MaskedScrollView, LabelsInsideAreMarkedToBeCutAtTheMask) {
    Text* label = Widget<Text>("Label", {0, 0}, {300, 60}, cards[2]->gameObject);
    label->text = "CARD";
    Frame();
    const DrawList list = Draw();
    ASSERT_FALSE(list.commands().empty());
    bool found = false;
    for (const DrawCommand& c : list.commands())
        if (c.kind == DrawCommand::Kind::Text) {
            found = true;
            EXPECT_TRUE(c.clipped);
            EXPECT_NEAR(c.clipMin.x, 460, 0.01f);
            EXPECT_NEAR(c.clipMax.x, 1460, 0.01f);
        }
    EXPECT_TRUE(found);
}

TEST_F(MaskedScrollView, TheFocusSkipsCutAndCoveredButtonsAndTheViewFollowsIt) {
    FocusSystem& focus = engine.GetSystem<FocusSystem>();
    // An overlay over card 1 (a lock): drawn after it, it takes the presses and the focus away.
    Image* lock = Widget<Image>("Lock", {0, 0}, {300, 200}, screen);  // over card 1, which spans 810..1110
    lock->color = {0, 0, 0, 0.8f};
    Frame();
    std::vector<Button*> reachable = focus.Candidates(*scope);
    EXPECT_EQ(reachable, (std::vector<Button*>{cards[0], cards[2]})) << "card 1 covered, card 3 cut away";
    lock->gameObject->SetActive(false);
    Frame();

    focus.SetFocus(cards[2]);
    // The first press shows the highlight; card 3 is still cut away, so the focus stays and the view
    // brings card 2 to its middle, which brings card 3 into view for the next press.
    for (int press = 0; press < 2; ++press) {
        device.SetKey(KeyCode::Right, true);
        Frame();
        device.SetKey(KeyCode::Right, false);
        for (int i = 0; i < 120; ++i) Frame();
        EXPECT_EQ(focus.focused(), cards[size_t(2 + press)]) << "press " << press;
    }
    // Card 3 ends up in the view's middle (its centre at 960), as far as the content allows.
    const Rect r = cards[3]->GetComponent<RectTransform>()->rect();
    EXPECT_NEAR(r.center().x, 960, 2);
}

}  // namespace
}  // namespace af::test
