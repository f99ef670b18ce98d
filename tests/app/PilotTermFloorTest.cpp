// The pilot adds these floors up to rule headings out without working their terms out, so a floor above
// its term would throw away a heading that should have won. Checked against the term worked out as the
// pilot works it out, densely over the whole table and past its reach; the floor must also stay close
// under the term, or it would rule nothing out.
#include <gtest/gtest.h>

#include <cmath>

#include "app/PilotTermFloor.h"

namespace af {
namespace {

TEST(PilotTermFloor, NeverAboveTheTermAndCloseUnderItUpToItsReach) {
    struct Kind {
        float overlap, scale, length;
    };
    // The pilot's shots, bodies (at two comforts) and walls, and a very short length.
    for (const Kind k : {Kind{60, 25, 0.35f}, Kind{60, 15, 1.2f}, Kind{60, 15, 3}, Kind{80, 20, 0.8f},
                         Kind{60, 25, 0.01f}}) {
        const PilotTermFloor floor(k.overlap, k.scale, k.length);
        auto term = [&](float c) { return c < 0 ? k.overlap - 40 * c : k.scale * std::exp(-c / k.length); };
        SCOPED_TRACE(k.length);
        for (const float c : {-3.f, -0.5f, -1e-6f}) EXPECT_EQ(floor(c), term(c));
        const float reach = floor.reach();
        ASSERT_GE(reach, 16 * k.length);
        ASSERT_LE(reach, 17 * k.length);
        constexpr int kSamples = 1 << 20;
        int above = 0, loose = 0;
        for (int i = 0; i <= kSamples; ++i) {
            const float c = reach * 1.25f * float(i) / kSamples;
            const float f = floor(c), t = term(c);
            above += f > t;
            if (c < reach) loose += f < 0.98f * t;
            else EXPECT_EQ(f, 0.f) << c;
        }
        EXPECT_EQ(above, 0);
        EXPECT_EQ(loose, 0);
    }
}

TEST(PilotTermFloor, ALengthItCannotTabulateFloorsAtZeroShortOfOverlapping) {
    for (const float length : {0.f, -1.f, NAN, INFINITY}) {
        const PilotTermFloor floor(60, 25, length);
        EXPECT_EQ(floor.reach(), 0.f);
        EXPECT_EQ(floor(0), 0.f);
        EXPECT_EQ(floor(2), 0.f);
        EXPECT_EQ(floor(-0.5f), 80.f);
    }
}

}  // namespace
}  // namespace af
