#include "platform/render/VectorCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace af {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

double TotalAlpha(const VectorCanvas& c) {
    double sum = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) sum += c.Alpha(x, y);
    }
    return sum;
}

struct SquareCase {
    float x, y, size;
    float edgeCoverage;  // expected alpha of the pixels along the left edge
};

class FilledSquare : public ::testing::TestWithParam<SquareCase> {};

TEST_P(FilledSquare, CoversItsAreaWithAntialiasedEdges) {
    const SquareCase& sc = GetParam();
    VectorCanvas c(64, 64);
    c.Fill(Path().AddRect(sc.x, sc.y, sc.size, sc.size), Color::white());
    EXPECT_NEAR(TotalAlpha(c), double(sc.size * sc.size), 0.05);
    int left = int(std::floor(sc.x));
    int mid = int(sc.y + sc.size / 2);
    EXPECT_NEAR(c.Alpha(left, mid), sc.edgeCoverage, 0.01);
    EXPECT_NEAR(c.Alpha(int(sc.x + sc.size / 2), mid), 1.0f, 1e-4);
    EXPECT_EQ(c.Alpha(left - 1, mid), 0.0f);
    EXPECT_EQ(c.Alpha(int(std::ceil(sc.x + sc.size)) + 1, mid), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(VectorCanvas, FilledSquare,
                         ::testing::Values(SquareCase{10, 10, 20, 1.0f}, SquareCase{10.25f, 10, 20, 0.75f},
                                           SquareCase{10.5f, 12.5f, 17, 0.5f}, SquareCase{3.9f, 40, 8, 0.1f}));

TEST(VectorCanvas, ShapesPartlyOutsideAreClippedExactly) {
    VectorCanvas c(32, 32);
    c.Fill(Path().AddRect(-10.5f, -100, 21, 300), Color::white());
    EXPECT_NEAR(c.Alpha(0, 16), 1.0f, 1e-4);
    EXPECT_NEAR(c.Alpha(9, 16), 1.0f, 1e-4);
    EXPECT_NEAR(c.Alpha(10, 16), 0.5f, 1e-3);
    EXPECT_EQ(c.Alpha(11, 16), 0.0f);
    EXPECT_NEAR(TotalAlpha(c), 10.5 * 32, 0.1);

    // Far-away geometry is clipped without trouble and leaves the canvas alone.
    VectorCanvas far(16, 16);
    far.Fill(Path().AddRect(-1e30f, 4, 2e30f, 8), Color::white());
    far.Fill(Path().AddCircle({1e12f, 1e12f}, 5), Color::white());
    EXPECT_NEAR(TotalAlpha(far), 16.0 * 8, 0.5);

    VectorCanvas everywhere(16, 16);
    everywhere.Fill(Path().AddCircle({8, 8}, 500), Color::white());
    EXPECT_NEAR(TotalAlpha(everywhere), 256.0, 1e-2);
}

TEST(VectorCanvas, CircleAreaAndTransformsScaleIt) {
    VectorCanvas c(100, 100);
    c.Fill(Path().AddCircle({50, 50}, 20), Color::white());
    EXPECT_NEAR(TotalAlpha(c), kPi * 400, 2.0);

    VectorCanvas scaled(100, 100);
    scaled.SetTransform(Affine::Translate(50, 50) * Affine::Rotate(kPi / 4) * Affine::Scale(2, 2));
    scaled.Fill(Path().AddRect(-10, -10, 20, 20), Color::white());
    EXPECT_NEAR(TotalAlpha(scaled), 1600.0, 0.5);
    EXPECT_NEAR(scaled.Alpha(50, 50 - 27), 1.0f, 1e-3);  // a corner now points up
    EXPECT_EQ(scaled.Alpha(50 - 27, 50 - 27), 0.0f);
}

TEST(VectorCanvas, NonZeroWindingFillsOverlapsAndReversedContoursCutHoles) {
    // A pentagram drawn as one self-crossing line: its centre is wound twice and stays filled.
    std::vector<Vector2> star;
    for (int i = 0; i < 5; ++i) {
        float a = -kPi / 2 + float(i) * 4 * kPi / 5;
        star.push_back({32 + 28 * std::cos(a), 32 + 28 * std::sin(a)});
    }
    VectorCanvas c(64, 64);
    c.Fill(Path().AddPolygon(star), Color::white());
    EXPECT_NEAR(c.Alpha(32, 33), 1.0f, 1e-4);
    EXPECT_NEAR(c.Alpha(32, 8), 1.0f, 1e-3);  // inside the top point
    EXPECT_EQ(c.Alpha(12, 12), 0.0f);         // between two points

    // Same direction twice: still filled, not doubled or cancelled.
    VectorCanvas same(64, 64);
    same.Fill(Path().AddCircle({32, 32}, 20).AddCircle({32, 32}, 10), Color::white());
    EXPECT_NEAR(same.Alpha(32, 32), 1.0f, 1e-4);
    EXPECT_NEAR(TotalAlpha(same), kPi * 400, 2.0);

    VectorCanvas ring(64, 64);
    ring.Fill(Path().AddRing({32, 32}, 10, 20), Color::white());
    EXPECT_EQ(ring.Alpha(32, 32), 0.0f);
    EXPECT_NEAR(ring.Alpha(32, 32 - 15), 1.0f, 1e-4);
    EXPECT_NEAR(TotalAlpha(ring), kPi * 300, 2.0);
}

TEST(VectorCanvas, StrokeWidthAndJoinsCoverTheRightArea) {
    VectorCanvas butt(80, 40);
    butt.StrokeLine({10, 20}, {50, 20}, 6, Color::white(), CanvasBlend::Normal, StrokeCap::Butt);
    EXPECT_NEAR(TotalAlpha(butt), 40.0 * 6, 0.1);
    double column = 0;
    for (int y = 0; y < 40; ++y) column += butt.Alpha(30, y);
    EXPECT_NEAR(column, 6.0, 1e-3);

    VectorCanvas round(80, 40);
    round.StrokeLine({10, 20}, {50, 20}, 6, Color::white());
    EXPECT_NEAR(TotalAlpha(round), 40.0 * 6 + kPi * 9, 0.3);

    VectorCanvas diagonal(80, 80);
    diagonal.StrokeLine({10, 10}, {70, 70}, 4, Color::white(), CanvasBlend::Normal, StrokeCap::Butt);
    EXPECT_NEAR(TotalAlpha(diagonal), std::sqrt(2.0) * 60 * 4, 0.5);

    // A closed rectangle with round joins: perimeter x width + (pi - 4) r^2, so the pieces meeting at
    // each corner are counted once.
    VectorCanvas frame(80, 80);
    frame.Stroke(Path().AddRect(20, 20, 40, 30), 8, Color::white());
    EXPECT_NEAR(TotalAlpha(frame), 140.0 * 8 + (kPi - 4) * 16, 1.0);
    EXPECT_NEAR(frame.Alpha(40, 35), 0.0f, 1e-4);  // the middle stays empty
}

TEST(VectorCanvas, GradientsHitTheirEndpointColours) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    VectorCanvas c(101, 10);
    c.Fill(Path().AddRect(0, 0, 101, 10), Paint::Linear({0.5f, 0}, {100.5f, 0}, {{0, red}, {1, blue}}));
    Color first = c.Pixel(0, 5), last = c.Pixel(100, 5), mid = c.Pixel(50, 5);
    EXPECT_NEAR(first.r, 1, 1e-3);
    EXPECT_NEAR(first.b, 0, 1e-3);
    EXPECT_NEAR(last.r, 0, 1e-3);
    EXPECT_NEAR(last.b, 1, 1e-3);
    EXPECT_NEAR(mid.r, 0.5f, 0.01);
    EXPECT_NEAR(mid.b, 0.5f, 0.01);

    // Fading to a transparent stop keeps the opaque stop's hue (premultiplied interpolation).
    VectorCanvas r(64, 64);
    r.Fill(Path().AddRect(0, 0, 64, 64), Paint::Radial({32.5f, 32.5f}, 20, {{0, red}, {1, Color{0, 0, 1, 0}}}));
    Color centre = r.Pixel(32, 32), half = r.Pixel(32 + 10, 32), outside = r.Pixel(2, 2);
    EXPECT_NEAR(centre.a, 1, 0.03);
    EXPECT_NEAR(half.a, 0.5f, 0.03);
    EXPECT_NEAR(half.r, 1, 1e-3);
    EXPECT_NEAR(half.b, 0, 1e-3);
    EXPECT_EQ(outside.a, 0);
}

TEST(VectorCanvas, GlowSurroundsTheShapeSymmetricallyAndStaysInside) {
    VectorCanvas c(100, 100);
    const Color cyan{0, 1, 1, 1};
    c.Fill(Path().AddRect(40, 40, 20, 20), cyan);
    c.Glow(12, 1.0f);
    // The shape itself is untouched.
    EXPECT_NEAR(c.Alpha(50, 50), 1.0f, 1e-4);
    EXPECT_NEAR(c.Pixel(41, 41).g, 1.0f, 1e-3);
    EXPECT_NEAR(c.Pixel(41, 41).r, 0.0f, 1e-3);
    // A halo of the shape's colour around it, the same on every side.
    EXPECT_GT(c.Alpha(36, 50), 0.1f);
    EXPECT_NEAR(c.Alpha(36, 50), c.Alpha(63, 50), 1e-4);
    EXPECT_NEAR(c.Alpha(50, 36), c.Alpha(50, 63), 1e-4);
    EXPECT_NEAR(c.Pixel(36, 50).g, 1.0f, 1e-3);
    // Nothing beyond the reach of the blur.
    EXPECT_EQ(c.Alpha(40 - 14, 50), 0.0f);
    EXPECT_EQ(c.Alpha(60 + 13, 50), 0.0f);
    EXPECT_EQ(c.Alpha(10, 10), 0.0f);

    // Near the border the halo is cut, not wrapped round to the other side.
    VectorCanvas edge(64, 64);
    edge.Fill(Path().AddRect(0, 0, 6, 64), cyan);
    edge.Glow(12, 1.5f);
    for (int y = 0; y < 64; ++y) {
        EXPECT_EQ(edge.Alpha(63, y), 0.0f);
        EXPECT_NEAR(edge.Alpha(2, y), 1.0f, 1e-4);
    }
    EXPECT_GT(edge.Alpha(10, 32), 0.1f);
    EXPECT_TRUE(std::isfinite(TotalAlpha(edge)));
}

TEST(VectorCanvas, BlendModes) {
    const Color halfRed{1, 0, 0, 0.5f};
    VectorCanvas add(8, 8);
    add.Fill(Path().AddRect(0, 0, 8, 8), halfRed, CanvasBlend::Additive);
    add.Fill(Path().AddRect(0, 0, 8, 8), halfRed, CanvasBlend::Additive);
    EXPECT_NEAR(add.Pixel(3, 3).a, 1.0f, 1e-4);
    EXPECT_NEAR(add.Pixel(3, 3).r, 1.0f, 1e-4);

    VectorCanvas over(8, 8);
    over.Fill(Path().AddRect(0, 0, 8, 8), halfRed);
    over.Fill(Path().AddRect(0, 0, 8, 8), halfRed);
    EXPECT_NEAR(over.Pixel(3, 3).a, 0.75f, 1e-4);

    VectorCanvas erase(8, 8);
    erase.Fill(Path().AddRect(0, 0, 8, 8), Color::white());
    erase.Fill(Path().AddRect(0, 0, 4, 8), Color::white(), CanvasBlend::Erase);
    EXPECT_EQ(erase.Alpha(1, 3), 0.0f);
    EXPECT_NEAR(erase.Alpha(6, 3), 1.0f, 1e-4);

    // Atop paints inside what is there and adds no coverage outside it.
    erase.Fill(Path().AddRect(0, 0, 8, 8), Color{0, 1, 0, 1}, CanvasBlend::Atop);
    EXPECT_EQ(erase.Alpha(1, 3), 0.0f);
    EXPECT_NEAR(erase.Pixel(6, 3).g, 1.0f, 1e-4);
    EXPECT_NEAR(erase.Pixel(6, 3).r, 0.0f, 1e-4);
}

// A shape painted on a layer just big enough for it and its glow, in the picture's coordinates, and laid
// at its place gives the very picture of a full-size layer; a layer hanging over an edge is cut there.
TEST(VectorCanvas, ASmallLayerDrawnAtItsPlaceMatchesAFullSizeOne) {
    struct Case {
        int x, y, w, h;  // the small layer's place and size on the 96x64 picture
        bool glow;       // off the picture a glow is cut at the layer's edge, not the picture's
    };
    for (const Case& c : {Case{14, 2, 54, 54, true}, Case{-6, -4, 40, 40, false}, Case{70, 30, 40, 40, false}}) {
        SCOPED_TRACE(::testing::Message() << "layer at " << c.x << "," << c.y);
        auto paint = [&](VectorCanvas& layer) {
            const Vector2 centre{float(c.x + c.w / 2), float(c.y + c.h / 2)};
            layer.Fill(Path().AddStar(centre, 16, 7, 5), Paint::Linear({centre.x - 16, 0}, {centre.x + 16, 0},
                                                                        {{0, {1, 0.2f, 0.1f, 1}}, {1, {0.2f, 0.4f, 1, 1}}}));
            if (c.glow) layer.Glow(9, 0.9f, {1, 0.6f, 0.3f, 1});
        };
        auto backdrop = [] {
            VectorCanvas picture(96, 64);
            picture.Fill(Path().AddRect(0, 0, 96, 64), Paint::Linear({0, 0}, {0, 64}, {{0, {0, 0, 0.3f, 1}}, {1, {0.3f, 0, 0, 1}}}));
            return picture;
        };
        VectorCanvas whole = backdrop(), full(96, 64);
        paint(full);
        whole.Draw(full);
        VectorCanvas parts = backdrop(), small(c.w, c.h);
        small.SetTransform(Affine::Translate(float(-c.x), float(-c.y)));
        paint(small);
        parts.DrawAt(small, c.x, c.y);
        const Bitmap a = whole.ToBitmap(), b = parts.ToBitmap(), plain = backdrop().ToBitmap();
        int differing = 0, painted = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            differing += a.pixels[i] != b.pixels[i];
            painted += a.pixels[i] != plain.pixels[i];
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(painted, 300);
    }
}

TEST(VectorCanvas, BitmapIsStraightAlphaInRgbaByteOrder) {
    VectorCanvas c(4, 4);
    c.Fill(Path().AddRect(0, 0, 2, 4), Color{1, 0.5f, 0, 0.5f});
    Bitmap b = c.ToBitmap();
    ASSERT_EQ(b.width, 4);
    ASSERT_EQ(b.height, 4);
    unsigned char bytes[4];
    std::memcpy(bytes, &b.pixels[0], 4);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 128);
    EXPECT_EQ(b.Get(3, 3), (Rgba8{0, 0, 0, 0}));
}

}  // namespace
}  // namespace af
