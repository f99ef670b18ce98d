/*
 * Records rectangles, triangles and text in a DrawList and checks the resulting vertices and
 * commands, then checks the order of screen layers. The fixture fills the shared SpriteLibrary
 * with one page and one sprite, from which texture coordinates are worked out by hand. Geometry
 * goes into one vertex array, and each geometry command covers a run of it with one page and one
 * blend mode. Sprite-local ranges count y up from the bottom while screen and page rows count
 * down, so expected values flip y.
 */
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/render/RenderTestSupport.h"

namespace af::test {
namespace {

// A 256x128 page with one sprite at (64,32) of 32x16 pixels.
class DrawListFixture : public ::testing::Test {
protected:
    // The library is shared by the whole process, so it is emptied first; the page added next is
    // then page 0, which the sprite refers to.
    DrawListFixture() {
        SpriteLibrary::Get().Clear();
        SpriteLibrary::Get().AddPage(Bitmap(256, 128));
        Sprite s;
        s.name = "box";
        s.page = 0;
        s.x = 64;
        s.y = 32;
        s.w = 32;
        s.h = 16;
        SpriteLibrary::Get().Add(s);
        box = SpriteLibrary::Get().Find("box");
    }
    ~DrawListFixture() override { SpriteLibrary::Get().Clear(); }
    const Sprite* box = nullptr;
    DrawList list;
};

void ExpectUv(const DrawVertex& v, float u, float w) {
    EXPECT_NEAR(v.uv.x, u, 1e-6f);
    EXPECT_NEAR(v.uv.y, w, 1e-6f);
}

TEST_F(DrawListFixture, RectMapsCornersOntoTheSpritesPixelsAndCarriesTheTint) {
    const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
    // The rectangle is 64 by 32, twice the sprite's size; stretching must not change the texture
    // coordinates.
    list.AddRect(box, {10, 20}, {74, 52}, tint);
    ASSERT_EQ(list.vertices().size(), 6u);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].page, 0);
    // Triangles (BL, BR, TR) and (BL, TR, TL); screen y grows downward, page rows too.
    const auto& v = list.vertices();
    EXPECT_EQ(v[0].position, (Vector2{10, 52}));
    ExpectUv(v[0], 64 / 256.f, 48 / 128.f);  // bottom-left of the sprite
    EXPECT_EQ(v[2].position, (Vector2{74, 20}));
    ExpectUv(v[2], 96 / 256.f, 32 / 128.f);  // top-right
    EXPECT_EQ(v[5].position, (Vector2{10, 20}));
    ExpectUv(v[5], 64 / 256.f, 32 / 128.f);  // top-left
    for (const DrawVertex& x : v) EXPECT_EQ(x.color, tint);
}

TEST_F(DrawListFixture, PartOfASpriteUsesItsShareOfThePixels) {
    // The right half and the top quarter (sprite-local coordinates count up from the bottom).
    list.AddRect(box, {0, 0}, {16, 4}, Color::white(), BlendMode::Alpha, {0.5f, 0.75f}, {1, 1});
    const auto& v = list.vertices();
    // Across, 64 + 0.5 * 32 = 80. The top quarter is 4 of the 16 rows, so its lower edge is at row
    // 32 + 4 = 36.
    ExpectUv(v[0], 80 / 256.f, 36 / 128.f);
    ExpectUv(v[2], 96 / 256.f, 32 / 128.f);
}

TEST_F(DrawListFixture, QuadsAreCutToThePaintedPartOfTheSprite) {
    Sprite s = *box;
    s.name = "glow";
    s.opaqueMin = {0.25f, 0.5f};  // paint only in the top half, middle half across
    s.opaqueMax = {0.75f, 1};
    SpriteLibrary::Get().Add(s);
    const Sprite* glow = SpriteLibrary::Get().Find("glow");
    list.AddRect(glow, {0, 0}, {100, 100}, Color::white());
    ASSERT_EQ(list.vertices().size(), 6u);
    const auto& v = list.vertices();
    // The paint covers 0.25 to 0.75 across and the upper half, so of the 100 by 100 rectangle x 25
    // to 75 and y 0 to 50 remain.
    EXPECT_EQ(v[0].position, (Vector2{25, 50}));  // bottom-left of what is left
    EXPECT_EQ(v[2].position, (Vector2{75, 0}));   // top-right
    // The texture range is cut by the same shares: 0.25 * 32 = 8 columns in, and 0.5 * 16 = 8 rows
    // down.
    ExpectUv(v[0], (64 + 8) / 256.f, (32 + 8) / 128.f);
    ExpectUv(v[2], (64 + 24) / 256.f, 32 / 128.f);

    // A mirrored range keeps its mirroring; a range wholly in the margin draws nothing.
    list.Clear();
    list.AddRect(glow, {0, 0}, {100, 100}, Color::white(), BlendMode::Alpha, {1, 0}, {0, 1});
    ASSERT_EQ(list.vertices().size(), 6u);
    EXPECT_EQ(list.vertices()[0].position, (Vector2{25, 50}));
    // The left edge now shows the right end of the paint, 0.75 * 32 = 24 columns in, at the same
    // place on the screen.
    ExpectUv(list.vertices()[0], (64 + 24) / 256.f, (32 + 8) / 128.f);
    list.Clear();
    // The range ends at 0.4 of the height and the paint starts at 0.5, so nothing is left, and no
    // empty command may remain either.
    list.AddRect(glow, {0, 0}, {100, 100}, Color::white(), BlendMode::Alpha, {0, 0}, {1, 0.4f});
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(DrawListFixture, BuiltInPagesMapAsTheRendererDrawsThem) {
    list.AddRect(nullptr, {0, 0}, {4, 4}, Color::white());
    list.AddRect(SpriteLibrary::StandIn(), {0, 0}, {4, 4}, Color::white());
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].page, kWhitePage);
    EXPECT_EQ(list.commands()[1].page, kMissingPage);
    ExpectUv(list.vertices()[0], 0.5f, 0.5f);
    // Vertex 6 is the first of the second rectangle, its bottom-left corner; vertex 8 is its
    // top-right.
    ExpectUv(list.vertices()[6], 0, 1);   // the stand-in covers its whole page
    ExpectUv(list.vertices()[8], 1, 0);
}

TEST_F(DrawListFixture, ConsecutiveDrawsOfOnePageAndBlendShareACommand) {
    const Vector2 a{0, 0}, b{8, 8};
    list.AddRect(box, a, b, Color::white());
    list.AddRect(box, a, b, Color::white());
    list.AddTriangles(0, std::vector<DrawVertex>(3));
    list.AddRect(box, a, b, Color::white(), BlendMode::Additive);  // blend changes
    list.AddRect(nullptr, a, b, Color::white(), BlendMode::Additive);  // page changes
    list.AddText("7", 20, Color::white(), a, b);
    // Page and blend match the rectangle before the text, but joining that command would draw this
    // one before the text instead of after it.
    list.AddRect(nullptr, a, b, Color::white(), BlendMode::Additive);  // after text: a new command
    const auto& c = list.commands();
    ASSERT_EQ(c.size(), 5u);
    // Two rectangles of 6 vertices and one triangle of 3. The next commands start at 15 and 21;
    // text adds no vertices, so the last starts at 27 and the total is 33.
    EXPECT_EQ(c[0].vertexCount, 15u);
    EXPECT_EQ(c[1].blend, BlendMode::Additive);
    EXPECT_EQ(c[1].firstVertex, 15u);
    EXPECT_EQ(c[2].page, kWhitePage);
    EXPECT_EQ(c[3].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(c[4].firstVertex, 27u);
    uint32_t total = 0;
    for (const DrawCommand& x : c) total += x.kind == DrawCommand::Kind::Geometry ? x.vertexCount : 0;
    EXPECT_EQ(total, list.vertices().size());
}

TEST_F(DrawListFixture, OnlyWholeTrianglesAndVisibleTextAreKept) {
    list.AddTriangles(kWhitePage, std::vector<DrawVertex>(7));
    // The vertex left over from the seven above must not be kept: with these two it would make a
    // third triangle.
    list.AddTriangles(kWhitePage, std::vector<DrawVertex>(2));
    EXPECT_EQ(list.vertices().size(), 6u);
    list.AddText("", 20, Color::white(), {0, 0}, {9, 9});
    list.AddText("x", 0, Color::white(), {0, 0}, {9, 9});
    list.AddText("x", 20, Color::clear(), {0, 0}, {9, 9});
    // Still the one geometry command: empty text, size zero and a clear colour each add nothing.
    EXPECT_EQ(list.commands().size(), 1u);
    list.AddText("x", 20, Color::white(), {0, 0}, {9, 9}, TextAlign::Right);
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[1].align, TextAlign::Right);
    list.Clear();
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(list.commands().empty());
}

TEST(ScreenLayers, SortedByOrderThenByArrival) {
    struct Source : ScreenLayerSource {
        explicit Source(int o) : order(o) {}
        void BuildScreenLayer(DrawList&) override {}
        int screenLayerOrder() const override { return order; }
        int order;
    };
    Source a(5), b(-1), c(5), d(0);
    // The first source is added twice but expected once below, in its original place ahead of the
    // other source of order 5.
    for (Source* s : {&a, &b, &c, &d, &a}) ScreenLayers::Add(s);
    auto sorted = ScreenLayers::Sorted();
    // The list is shared, so sources registered elsewhere are filtered out before comparing.
    std::vector<ScreenLayerSource*> mine;
    for (ScreenLayerSource* s : sorted)
        if (s == &a || s == &b || s == &c || s == &d) mine.push_back(s);
    EXPECT_EQ(mine, (std::vector<ScreenLayerSource*>{&b, &d, &a, &c}));
    // The list holds pointers to these local objects, so they must be removed before the test
    // returns. One removal must be enough even for the source added twice.
    for (Source* s : {&a, &b, &c, &d}) ScreenLayers::Remove(s);
    for (ScreenLayerSource* s : ScreenLayers::Sorted()) EXPECT_TRUE(s != &a && s != &b && s != &c && s != &d);
}

}  // namespace
}  // namespace af::test
