#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace af::test {
namespace {

struct Bounds {
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void Add(Vector2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
};
Bounds PositionBounds(const DrawList& l) {
    Bounds b;
    for (const DrawVertex& v : l.vertices()) b.Add(v.position);
    return b;
}
Bounds UvBounds(const DrawList& l) {
    Bounds b;
    for (const DrawVertex& v : l.vertices()) b.Add(v.uv);
    return b;
}
float TriangleArea(const DrawList& l) {
    float area = 0;
    const auto& v = l.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class ImageDraw : public UiFixture {
protected:
    ImageDraw() {
        // A sprite in some page; only proportions of its page coordinates are compared below.
        sprite.page = 0;
        sprite.x = 0;
        sprite.y = 0;
        sprite.w = 64;
        sprite.h = 64;
        image = Widget<Image>("bar", {0, 0}, {400, 200});  // screen x 760..1160, y 440..640
        image->sprite = &sprite;
    }
    Sprite sprite;
    Image* image = nullptr;
};

TEST_F(ImageDraw, HorizontalAndVerticalFillsCutTheQuadAndItsUv) {
    image->type = Image::Type::Filled;
    const DrawList full = Draw();
    const Bounds fullUv = UvBounds(full);

    image->fillAmount = 0.5f;
    const DrawList half = Draw();
    ASSERT_EQ(half.vertices().size(), 6u);
    Bounds p = PositionBounds(half), uv = UvBounds(half);
    EXPECT_FLOAT_EQ(p.min.x, 760);
    EXPECT_FLOAT_EQ(p.max.x, 960);  // from the left, half the width
    EXPECT_FLOAT_EQ(p.max.y - p.min.y, 200);
    EXPECT_NEAR(uv.max.x - uv.min.x, (fullUv.max.x - fullUv.min.x) * 0.5f, 1e-6f);
    EXPECT_NEAR(uv.min.x, fullUv.min.x, 1e-6f);

    image->fillMethod = Image::FillMethod::Vertical;
    image->fillAmount = 0.25f;
    const DrawList quarter = Draw();
    p = PositionBounds(quarter);
    uv = UvBounds(quarter);
    EXPECT_FLOAT_EQ(p.max.y, 640);  // from the bottom (screen y grows downward)
    EXPECT_FLOAT_EQ(p.min.y, 590);
    EXPECT_NEAR(uv.max.y - uv.min.y, (fullUv.max.y - fullUv.min.y) * 0.25f, 1e-6f);
    // The bottom of the sprite is the larger v in its page (rows run top-down there).
    EXPECT_NEAR(uv.max.y, fullUv.max.y, 1e-6f);
}

TEST_F(ImageDraw, FillAmountIsClamped) {
    image->type = Image::Type::Filled;
    struct Case {
        float amount;
        size_t vertices;
        float right;
    } cases[] = {{-0.5f, 0, 0}, {0, 0, 0}, {1.7f, 6, 1160}, {std::nanf(""), 0, 0}};
    for (const Case& c : cases) {
        image->fillAmount = c.amount;
        const DrawList l = Draw();
        ASSERT_EQ(l.vertices().size(), c.vertices) << c.amount;
        if (c.vertices) {
            EXPECT_FLOAT_EQ(PositionBounds(l).max.x, c.right) << c.amount;
        }
    }
}

TEST_F(ImageDraw, RadialFillIsAClockwisePieFromTheTop) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    const float area = 400.f * 200.f;
    const Vector2 centre{960, 540};
    struct Case {
        float amount;
        float share;       // of the rectangle's area
        Vector2 min, max;  // bounds of the drawn pie, screen pixels
    } cases[] = {
        {0.25f, 0.25f, {960, 440}, {1160, 540}},  // the top-right quarter
        {0.5f, 0.5f, {960, 440}, {1160, 640}},    // the right half
        {0.75f, 0.75f, {760, 440}, {1160, 640}},
    };
    for (const Case& c : cases) {
        image->fillAmount = c.amount;
        const DrawList l = Draw();
        ASSERT_FALSE(l.vertices().empty()) << c.amount;
        EXPECT_NEAR(TriangleArea(l), area * c.share, 1.0f) << c.amount;
        const Bounds b = PositionBounds(l);
        EXPECT_NEAR(b.min.x, c.min.x, 1e-3f) << c.amount;
        EXPECT_NEAR(b.min.y, c.min.y, 1e-3f) << c.amount;
        EXPECT_NEAR(b.max.x, c.max.x, 1e-3f) << c.amount;
        EXPECT_NEAR(b.max.y, c.max.y, 1e-3f) << c.amount;
        // Every triangle fans out from the centre.
        for (size_t i = 0; i < l.vertices().size(); i += 3) EXPECT_EQ(l.vertices()[i].position, centre);
    }
    // A small pie lies just right of twelve o'clock, not left of it.
    image->fillAmount = 0.05f;
    const Bounds sliver = PositionBounds(Draw());
    EXPECT_GE(sliver.min.x, 960 - 1e-3f);
    EXPECT_LE(sliver.max.y, 540 + 1e-3f);

    // A page holds only a sprite's painted part, here its middle half each way: the pie is cut to it,
    // and reads nothing of the page around it.
    sprite.x = 100;
    sprite.y = 50;
    sprite.opaqueMin = {0.25f, 0.25f};
    sprite.opaqueMax = {0.75f, 0.75f};
    image->fillAmount = 0.75f;
    const DrawList cut = Draw();
    ASSERT_FALSE(cut.vertices().empty());
    EXPECT_NEAR(TriangleArea(cut), area * 0.25f * 0.75f, 1.0f);
    const Bounds at = PositionBounds(cut), uv = UvBounds(cut);
    EXPECT_NEAR(at.min.x, 860, 1e-3f);
    EXPECT_NEAR(at.max.x, 1060, 1e-3f);
    EXPECT_NEAR(at.min.y, 490, 1e-3f);
    EXPECT_NEAR(at.max.y, 590, 1e-3f);
    const Vector2 page = SpriteLibrary::Get().PageSize(0);
    EXPECT_GE(uv.min.x, (100 + 16) / page.x - 1e-5f);
    EXPECT_LE(uv.max.x, (100 + 48) / page.x + 1e-5f);
    EXPECT_GE(uv.min.y, (50 + 16) / page.y - 1e-5f);
    EXPECT_LE(uv.max.y, (50 + 48) / page.y + 1e-5f);
}

TEST_F(ImageDraw, TintAndGroupAlphasReachTheVertices) {
    image->color = {1, 0.5f, 0.25f, 0.8f};
    GameObject* outer = Panel("outer");
    GameObject* inner = Panel("inner", outer);
    image->gameObject->SetParent(inner, false);
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const DrawList l = Draw();
    ASSERT_EQ(l.vertices().size(), 6u);
    for (const DrawVertex& v : l.vertices()) EXPECT_EQ(v.color, (Color{1, 0.5f, 0.25f, 0.2f}));
    // A group at alpha 0 draws nothing below it.
    inner->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Draw().vertices().empty());
}

TEST_F(ImageDraw, SlicedKeepsTheBorderAndPreserveAspectFits) {
    image->type = Image::Type::Sliced;
    sprite.border = 16;
    const DrawList l = Draw();
    ASSERT_EQ(l.vertices().size(), 9u * 6u);
    // The bottom-left corner piece is a 16x16 square at the corner, with a quarter of the uv each way.
    Bounds corner, cornerUv, all = UvBounds(l);
    for (size_t i = 0; i < 6; ++i) {
        corner.Add(l.vertices()[i].position);
        cornerUv.Add(l.vertices()[i].uv);
    }
    EXPECT_FLOAT_EQ(corner.min.x, 760);
    EXPECT_FLOAT_EQ(corner.max.x, 776);
    EXPECT_FLOAT_EQ(corner.max.y, 640);
    EXPECT_FLOAT_EQ(corner.min.y, 624);
    EXPECT_NEAR(cornerUv.max.x - cornerUv.min.x, (all.max.x - all.min.x) * 0.25f, 1e-6f);

    // A square sprite kept square in a 400x200 rect: 200x200 about the centre pivot.
    image->type = Image::Type::Simple;
    image->preserveAspect = true;
    const Bounds fit = PositionBounds(Draw());
    EXPECT_FLOAT_EQ(fit.min.x, 860);
    EXPECT_FLOAT_EQ(fit.max.x, 1060);
    EXPECT_FLOAT_EQ(fit.max.y - fit.min.y, 200);
}

// At a canvas scale that puts the cuts between pieces on fractions of a pixel (2/3 on a 1280x720
// screen), every cut is moved to a whole pixel that the pieces on both sides share: no gap for a dark
// seam to show through, no overlap; the nine pieces still cover the panel exactly.
TEST_F(ImageDraw, SlicedPiecesMeetOnWholePixelsAtAnyCanvasScale) {
    image->type = Image::Type::Sliced;
    sprite.border = 16;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1366, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        Screen::SetSize(w, h);
        const DrawList l = Draw();
        ASSERT_EQ(l.vertices().size(), 9u * 6u);
        std::vector<float> xs, ys;
        for (const DrawVertex& v : l.vertices()) {
            EXPECT_EQ(v.position.x, std::round(v.position.x));
            EXPECT_EQ(v.position.y, std::round(v.position.y));
            xs.push_back(v.position.x);
            ys.push_back(v.position.y);
        }
        // Four distinct cuts each way: shared edges, not pieces rounded apart.
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        EXPECT_EQ(std::unique(xs.begin(), xs.end()) - xs.begin(), 4);
        EXPECT_EQ(std::unique(ys.begin(), ys.end()) - ys.begin(), 4);
        const Bounds all = PositionBounds(l);
        EXPECT_FLOAT_EQ(TriangleArea(l), (all.max.x - all.min.x) * (all.max.y - all.min.y)) << "no overlap";
    }
}

TEST_F(ImageDraw, TextFollowsTheCanvasAndLabelScale) {
    Text* label = Widget<Text>("label", {0, 0}, {400, 100});
    label->text = "3x";
    label->fontSize = 40;
    image->gameObject->SetActive(false);
    Screen::SetSize(1280, 720);  // scale 2/3
    label->gameObject->transform.localScale = {1.5f, 1.5f, 1};
    const DrawList l = Draw();
    ASSERT_EQ(l.commands().size(), 1u);
    const DrawCommand& c = l.commands()[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c.text, "3x");
    EXPECT_NEAR(c.fontSize, 40 * 1.5f * 2 / 3.f, 1e-4f);
    // 600x150 canvas units about the centre, in pixels.
    EXPECT_NEAR(c.boxMin.x, (960 - 300) * 2 / 3.f, 1e-3f);
    EXPECT_NEAR(c.boxMin.y, (540 - 75) * 2 / 3.f, 1e-3f);
    EXPECT_NEAR(c.boxMax.x, (960 + 300) * 2 / 3.f, 1e-3f);
}

}  // namespace
}  // namespace af::test
