#include <gtest/gtest.h>

#include <vector>

#include "platform/render/LitTexels.h"

using namespace af;

// An 8x4 picture, black but for one red texel at (5, 1) and one opaque black texel at (0, 3): what a
// linear filter can read from a region decides whether it is lit, texel by texel.
TEST(LitTexels, ARegionIsLitWhenAFilteredSampleInItCanReadALitTexel) {
    std::vector<uint32_t> pixels(8 * 4, 0);
    pixels[1 * 8 + 5] = 0xFFFF0000u;
    pixels[3 * 8 + 0] = 0xFF000000u;  // alpha alone is not light
    LitTexels lit;
    lit.Build(pixels.data(), 8, 4);
    auto u = [](float texel) { return texel / 8; };
    auto v = [](float texel) { return texel / 4; };
    struct Case {
        float u0, v0, u1, v1;
        bool lit;
        const char* what;
    } cases[] = {
        {0, 0, 1, 1, true, "the whole picture"},
        {u(5.5f), v(1.5f), u(5.5f), v(1.5f), true, "the lit texel's centre"},
        {u(4.6f), v(1.5f), u(4.6f), v(1.5f), true, "a sample between texels 4 and 5 blends the lit one in"},
        {u(4.4f), v(1.5f), u(4.4f), v(1.5f), false, "a sample between texels 3 and 4"},
        {0, 0, u(3.4f), 1, false, "the columns left of it"},
        {u(6.6f), 0, 1, 1, false, "the columns right of it"},
        {0, 0, 1, v(0.4f), false, "the top row alone"},
        {u(5.5f), v(2.4f), u(5.5f), v(2.4f), true, "the row below still blends it in"},
        {u(5.5f), v(1.5f), u(4.4f), v(1.5f), true, "corners given in either order"},
        {0, v(3), u(1), 1, false, "the opaque black texel"},
        {1.2f, 0, 1.5f, 1, false, "past the right edge reads the last column"},
        {-0.5f, -0.5f, u(5), v(1), true, "past the top left reads the first texels, on to the lit one"},
    };
    for (const Case& c : cases) EXPECT_EQ(lit.AnyLit(c.u0, c.v0, c.u1, c.v1), c.lit) << c.what;

    // With a floor, texels at or below it in every channel count as black.
    std::vector<uint32_t> faint(8 * 4, 0xFF010101u);
    faint[2 * 8 + 6] = 0xFF000200u;
    LitTexels floored;
    floored.Build(faint.data(), 8, 4, 1);
    EXPECT_TRUE(floored.AnyLit(u(6.5f), v(2.5f), u(6.5f), v(2.5f))) << "one channel above the floor";
    EXPECT_FALSE(floored.AnyLit(0, 0, u(4.4f), 1)) << "level 1 everywhere else";
    floored.Build(faint.data(), 8, 4);
    EXPECT_TRUE(floored.AnyLit(0, 0, u(0.5f), v(0.5f))) << "without a floor level 1 is lit";

    LitTexels dark;
    EXPECT_FALSE(dark.AnyLit(0, 0, 1, 1)) << "nothing read back yet";
    std::vector<uint32_t> black(8 * 4, 0xFF000000u);
    dark.Build(black.data(), 8, 4);
    EXPECT_FALSE(dark.AnyLit(0, 0, 1, 1));
}
