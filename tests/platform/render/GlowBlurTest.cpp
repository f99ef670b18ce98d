#include "platform/render/GlowBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace af {
namespace {

GlowImage Filled(int w, int h, uint32_t rgb) {
    GlowImage g;
    g.Reset(w, h);
    for (uint32_t& p : g.pixels) p = 0xFF000000u | rgb;
    return g;
}

uint32_t At(const GlowImage& g, int x, int y) { return g.pixels[size_t(y) * size_t(g.w) + size_t(x)]; }

// At 2:1 the four copies half a target pixel either side blend pairs of source texels: target pixel x
// reads texels 2x - 1 to 2x + 2, each at a quarter of a copy's strength, so a single lit texel lands on
// the 2x2 target pixels around it, and none is skipped. Along the edges the filter's clamp folds the
// missing texel onto the first one, and the copy shifted left and up misses the last column and row.
TEST(GlowBlur, HalvingAveragesTheFourByFourTexelsAboutEachPixel) {
    // round(round(200 / 4) * 64 / 255) = 13, round(round(100 / 4) * 64 / 255) = 6
    constexpr uint32_t kQuarter = 0xFF0D0600u;
    struct Case {
        int sx, sy;  // the lit texel of an 8x8 source
        std::vector<std::pair<int, int>> lands;  // the target pixels of the 4x4 result that see it
        uint32_t level;
    } cases[] = {
        {4, 4, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, kQuarter},
        {3, 3, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, kQuarter},
        {1, 5, {{0, 2}, {1, 2}, {0, 3}, {1, 3}}, kQuarter},
        {0, 0, {{0, 0}}, 0xFF321900u},  // read twice each way by the one copy that reaches it: 50, 25
        {7, 7, {}, 0},                  // only the copy that misses the last pixel would read it
    };
    for (const Case& c : cases) {
        GlowImage source = Filled(8, 8, 0), target;
        source.pixels[size_t(c.sy) * 8 + size_t(c.sx)] = 0xFF000000u | 0xC86400u;  // 200, 100, 0
        target.w = target.h = 4;
        BlurDown(source, target);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool lit = std::find(c.lands.begin(), c.lands.end(), std::pair{x, y}) != c.lands.end();
                EXPECT_EQ(At(target, x, y), lit ? c.level : 0xFF000000u)
                    << "texel " << c.sx << "," << c.sy << " pixel " << x << "," << y;
            }
    }
}

// An even picture stays even inside, whatever the ratio (75 rows into 37 is not 2:1 and samples between
// texels); the last column and row get two of the four copies, the last corner one.
TEST(GlowBlur, AnEvenPictureStaysEvenInsideAndFadesAtTheLastEdges) {
    for (auto [w, h] : {std::pair{200, 150}, std::pair{100, 75}}) {
        const GlowImage source = Filled(w, h, 0x808080u);
        GlowImage target;
        target.w = w / 2, target.h = h / 2;
        BlurDown(source, target);
        const uint32_t tap = 32;  // round(128 * 64 / 255)
        for (int y = 0; y < target.h; ++y)
            for (int x = 0; x < target.w; ++x) {
                const int taps = (x == target.w - 1 ? 1 : 2) * (y == target.h - 1 ? 1 : 2);
                ASSERT_EQ(At(target, x, y), 0xFF000000u | (tap * taps) * 0x010101u) << w << "x" << h << " at " << x << "," << y;
            }
    }
}

// Adding a picture scaled up over the whole target: each channel rounds on its own and saturates at
// white, and alpha stays opaque.
TEST(GlowBlur, AnAddedCopyRoundsEachChannelAndSaturates) {
    const GlowImage small = Filled(3, 2, 0xFF4010u);  // 255, 64, 16
    GlowImage target = Filled(6, 5, 0x40F000u);       // 64, 240, 0
    AddScaledCopy(small, target, 0, 0, 217);
    // 255 * 217 / 255 = 217, + 64 = 281 -> 255; 64 * 217 / 255 = 54.5 -> 54 (+240 -> 255); 16 -> 13.6 -> 14
    for (uint32_t p : target.pixels) EXPECT_EQ(p, 0xFFFFFF0Eu);
}

// One channel of the glow where the screen pass draws it over a screen `scale` times its size: a linear
// filter, texel centres at half texels, edges clamped.
float OnScreen(const GlowImage& g, float scale, float x, float y) {
    const float u = x / scale - 0.5f, v = y / scale - 0.5f;
    const int i = int(std::floor(u)), j = int(std::floor(v));
    const float fx = u - float(i), fy = v - float(j);
    auto texel = [&](int a, int b) {
        return float(At(g, std::clamp(a, 0, g.w - 1), std::clamp(b, 0, g.h - 1)) >> 16 & 0xFFu);
    };
    return (texel(i, j) * (1 - fx) + texel(i + 1, j) * fx) * (1 - fy) +
           (texel(i, j + 1) * (1 - fx) + texel(i + 1, j + 1) * fx) * fy;
}

// A small light (a 2x2 block of the bright pass, a coin's worth) glows as a light should on the screen,
// wherever it sits on the texel grid: fading steadily outward, and as far along a diagonal as along a
// row or a column. A halving that picks texels instead of blurring, or a glow stretched from texels
// too far apart, leaves square halos with a step at their edge.
TEST(GlowBlur, ASmallLightsGlowFadesSteadilyAndRoundOnTheScreen) {
    constexpr int kSize = 64;
    constexpr float kScreen = kSize * 4;  // the bright pass is a quarter of the screen
    for (auto [lx, ly] : {std::pair{30, 30}, std::pair{31, 30}, std::pair{31, 31}}) {
        GlowImage picture = Filled(kSize, kSize, 0), wide, wider;
        for (int y = ly; y < ly + 2; ++y)
            for (int x = lx; x < lx + 2; ++x) picture.pixels[size_t(y) * kSize + size_t(x)] = 0xFFFFFFFFu;
        GlowFromBrightPass(picture, wide, wider, 217);
        const float scale = kScreen / float(picture.w);
        const float cx = float(lx + 1) * 4, cy = float(ly + 1) * 4;  // the light's centre on the screen
        const float rays[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                  {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
        std::vector<float> last(8, 256.f);
        float reach = 0;
        for (float r = 6; r <= 56; r += 1) {
            float lo = 256, hi = 0;
            for (int k = 0; k < 8; ++k) {
                const float g = OnScreen(picture, scale, cx + rays[k][0] * r, cy + rays[k][1] * r);
                EXPECT_LE(g, last[size_t(k)] + 0.5f) << "light at " << lx << "," << ly << " ray " << k << " r " << r;
                last[size_t(k)] = g;
                lo = std::min(lo, g), hi = std::max(hi, g);
            }
            // Round within what texels four pixels apart can draw: no direction under half the brightest,
            // give or take the 8-bit rounding of a faint tail.
            EXPECT_GE(lo, hi / 2 - 2) << "light at " << lx << "," << ly << " r " << r << ": " << lo << " to " << hi;
            if (lo >= 1) reach = r;
        }
        EXPECT_GE(reach, 20) << "light at " << lx << "," << ly;  // a glow, not a rim
    }
}

}  // namespace
}  // namespace af
