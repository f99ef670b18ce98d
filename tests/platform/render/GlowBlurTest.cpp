#include "platform/render/GlowBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// At 2:1 the four copies three quarters of a target pixel apart sample whole source texels: target
// pixel x reads texels 2x - 1 and 2x + 2, so a single lit texel lands on the pixels that read it, at a
// quarter strength for each copy that does, and nowhere else. The copies do not reach the pixels along
// the edges they are shifted away from.
TEST(GlowBlur, HalvingSamplesWholeTexelsThreeQuartersOfAPixelEachSide) {
    struct Case {
        int sx, sy;  // the lit texel of an 8x8 source
        std::vector<std::pair<int, int>> lands;  // the target pixels of the 4x4 result that see it
    } cases[] = {
        {4, 4, {{1, 1}}},                  // read by the copy shifted up and left only
        {3, 3, {{2, 2}}},                  // by the one shifted down and right
        {3, 4, {{2, 1}}},
        {1, 5, {{1, 3}}},
        {6, 1, {{2, 1}}},
        {0, 0, {}},                        // the outermost texels: only the undrawn edge pixels would read them
        {7, 7, {}},
    };
    for (const Case& c : cases) {
        GlowImage source = Filled(8, 8, 0), target;
        source.pixels[size_t(c.sy) * 8 + size_t(c.sx)] = 0xFF000000u | 0xC86400u;  // 200, 100, 0
        target.w = target.h = 4;
        BlurDown(source, target);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool lit = std::find(c.lands.begin(), c.lands.end(), std::pair{x, y}) != c.lands.end();
                // round(200 * 64 / 255) = 50, round(100 * 64 / 255) = 25
                EXPECT_EQ(At(target, x, y), lit ? 0xFF321900u : 0xFF000000u)
                    << "texel " << c.sx << "," << c.sy << " pixel " << x << "," << y;
            }
    }
}

// An even picture stays even inside, whatever the ratio (75 rows into 37 is not 2:1 and samples between
// texels); the edge pixels the shifted copies miss get two of the four, the corners one.
TEST(GlowBlur, AnEvenPictureStaysEvenInsideAndFadesAtTheEdges) {
    for (auto [w, h] : {std::pair{200, 150}, std::pair{100, 75}}) {
        const GlowImage source = Filled(w, h, 0x808080u);
        GlowImage target;
        target.w = w / 2, target.h = h / 2;
        BlurDown(source, target);
        const uint32_t tap = 32;  // round(128 * 64 / 255)
        for (int y = 0; y < target.h; ++y)
            for (int x = 0; x < target.w; ++x) {
                const int taps = (x == 0 || x == target.w - 1 ? 1 : 2) * (y == 0 || y == target.h - 1 ? 1 : 2);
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

}  // namespace
}  // namespace af
