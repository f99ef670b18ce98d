#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Image.h"

namespace af::test {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct ScreenCase {
    const char* name;
    int w, h;
    float scale;          // expected canvas scale factor
    Vector2 canvasSize;   // expected canvas rect size
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, FitsTheReferenceLayoutToTheScreen) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    const Rect r = canvas->canvasRect();
    ExpectNear(r.min, {0, 0}, "canvas min");
    ExpectNear(r.max, c.canvasSize, "canvas max");

    // Screen corners land on the canvas corners, with y turned upward.
    ExpectNear(canvas->ScreenToCanvas({0, 0}), {0, c.canvasSize.y}, "top-left");
    ExpectNear(canvas->ScreenToCanvas({float(c.w), float(c.h)}), {c.canvasSize.x, 0}, "bottom-right");
    ExpectNear(canvas->ScreenToCanvas({c.w * 0.5f, c.h * 0.5f}), c.canvasSize * 0.5f, "centre");
    ExpectNear(canvas->CanvasToScreen(canvas->ScreenToCanvas({123, 456})), {123, 456}, "round trip");

    // A 200x100 widget pinned 50 units in from the top-right corner keeps its reference size in canvas
    // units and its distance from that corner, whatever the screen's shape.
    GameObject* o = engine.CreateGameObject("corner", canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchored({1, 1}, {-50, -50}, {200, 100}, {1, 1});
    const Rect w = rt->rect();
    ExpectNear(w.max, c.canvasSize - Vector2{50, 50}, "widget top-right");
    ExpectNear(w.size(), {200, 100}, "widget size");
    ExpectNear(canvas->CanvasToScreen(w.max), {c.w - 50 * c.scale, 50 * c.scale}, "widget corner on screen");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{"Reference", 1920, 1080, 1.f, {1920, 1080}},
                      ScreenCase{"Small", 1280, 720, 2.f / 3.f, {1920, 1080}},
                      // A tall phone keeps the width's scale: the canvas grows taller than the reference.
                      ScreenCase{"TallPhone", 1080, 2340, 0.5625f, {1920, 4160}}),
    [](const auto& info) { return std::string(info.param.name); });

using RectLayout = UiFixture;

TEST_F(RectLayout, AnchorsPivotStretchAndNesting) {
    GameObject* panel = engine.CreateGameObject("panel", canvasObject);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetAnchored({0, 0}, {100, 200}, {400, 300}, {0, 0});  // bottom-left pinned
    ExpectNear(prt->rect().min, {100, 200}, "pinned min");
    ExpectNear(prt->rect().max, {500, 500}, "pinned max");

    // Stretch with edge insets inside the panel.
    GameObject* inner = engine.CreateGameObject("inner", panel);
    auto* irt = inner->AddComponent<RectTransform>();
    irt->SetStretch(10, 20, 30, 40);
    ExpectNear(irt->rect().min, {110, 220}, "stretch min");
    ExpectNear(irt->rect().max, {470, 460}, "stretch max");

    // A pivot at the top-right: the anchored position places that corner.
    GameObject* tag = engine.CreateGameObject("tag", panel);
    auto* trt = tag->AddComponent<RectTransform>();
    trt->SetAnchored({0.5f, 0.5f}, {0, 0}, {60, 40}, {1, 1});
    ExpectNear(trt->rect().max, {300, 350}, "pivot corner at the centre");

    // An object without a RectTransform in between passes its parent's rect through.
    GameObject* group = engine.CreateGameObject("plain", panel);
    GameObject* deep = engine.CreateGameObject("deep", group);
    auto* drt = deep->AddComponent<RectTransform>();
    drt->SetStretch();
    ExpectNear(drt->rect().min, {100, 200}, "through a plain object");
}

TEST_F(RectLayout, ScaleActsAboutThePivotAndCarriesToChildren) {
    GameObject* label = engine.CreateGameObject("label", canvasObject);
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetAnchored({0, 0}, {100, 100}, {200, 100}, {0, 0});  // pivot bottom-left at (100, 100)
    GameObject* child = engine.CreateGameObject("child", label);
    auto* crt = child->AddComponent<RectTransform>();
    crt->SetStretch();

    label->transform.localScale = {1.5f, 2, 1};
    ExpectNear(rt->rect().max, {300, 200}, "layout rect ignores scale");
    ExpectNear(rt->scaledRect().min, {100, 100}, "pivot stays put");
    ExpectNear(rt->scaledRect().max, {400, 300}, "grows away from the pivot");
    ExpectNear(crt->scaledRect().max, {400, 300}, "a child grows with it");
    ExpectNear(crt->lossyScale(), {1.5f, 2}, "child's total scale");

    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {200, 150};  // same layout rect, pivot now at its centre
    ExpectNear(rt->scaledRect().min, {50, 50}, "centre pivot min");
    ExpectNear(rt->scaledRect().max, {350, 250}, "centre pivot max");
}

TEST_F(RectLayout, APanelSlidesByItsPositionInShareOfItsParent) {
    GameObject* screen = engine.CreateGameObject("screen", canvasObject);
    auto* rt = screen->AddComponent<RectTransform>();
    rt->SetStretch();
    screen->transform.localPosition = {100, 0, 0};
    ExpectNear(rt->rect().min, {0, 0}, "position ignored by default");
    rt->transformUnits = {100, 50};
    ExpectNear(rt->rect().min, {1920, 0}, "100 across is one width to the right");
    screen->transform.localPosition = {-50, 25, 0};
    ExpectNear(rt->rect().min, {-960, 540}, "and 50 up one height");
    ExpectNear(rt->rect().size(), {1920, 1080}, "the size stays");
}

}  // namespace
}  // namespace af::test
