// Numeric helpers: the tiered growth multiplier, smooth damp, and move-toward.
#include "platform/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace af {
namespace {

TEST(MathUtilTest, GetMultiplierAtSumsFullTiersAndTheRemainder) {
    struct Case {
        int level;
        float multiplier;
        int resetAt;
        double expected;
    };
    const double tier = std::pow(1.1, 10);
    const Case cases[] = {
        {0, 0.1f, 10, 1},                               // (1 + m)^0
        {1, 0.1f, 10, 1.1},                             //
        {10, 0.1f, 10, tier},                           // level equal to the reset: still one power
        {11, 0.1f, 10, tier + 1.1},                     // one full tier plus the remainder
        {20, 0.1f, 10, 2 * tier},                       //
        {25, 0.1f, 10, 2 * tier + std::pow(1.1, 5)},    // several tiers
        {3, 0.5f, 1, 4.5},                              //
        {4, 0, 2, 2},                                   // no growth: one per tier
        {5, 0.5f, 0, 7.5},                              // a reset below 1 counts as 1
        {5, 0.5f, -3, 7.5},                             //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", m " << c.multiplier << ", reset " << c.resetAt);
        EXPECT_NEAR(GetMultiplierAt(c.level, c.multiplier, c.resetAt), c.expected, 1e-5 * c.expected);
    }
}

// The definition, written as the recursion it is: one full tier plus the multiplier of what is left.
float MultiplierByDefinition(int level, float multiplier, int resetAt) {
    if (level <= resetAt) return std::pow(1.f + multiplier, static_cast<float>(level));
    return std::pow(1.f + multiplier, static_cast<float>(resetAt)) + MultiplierByDefinition(level - resetAt, multiplier, resetAt);
}

TEST(MathUtilTest, GetMultiplierAtRoundsLikeItsRecursiveDefinition) {
    // Hit points and rewards are truncated to whole numbers after this product, so the float sum has to
    // be added in the definition's order (innermost tier first) to land on the same value.
    for (float m : {0.05f, 0.08f, 0.1f, 0.25f})
        for (int reset : {2, 3, 7, 50})
            for (int level = 1; level <= 400; level += 3) {
                SCOPED_TRACE(::testing::Message() << "level " << level << ", m " << m << ", reset " << reset);
                ASSERT_EQ(GetMultiplierAt(level, m, reset), MultiplierByDefinition(level, m, reset));
            }
}

TEST(MathUtilTest, SmoothDampFollowsTheCriticallyDampedStep) {
    struct Case {
        float current, target, velocity, smoothTime, dt;
        float expected, expectedVelocity;
    };
    const Case cases[] = {
        {0.5f, 1, 0, 0.3f, 1.f / 60, 0.502796005f, 0.33146933f},
        {2, 0, -1, 0.5f, 0.1f, 1.80984556f, -2.54719005f},
        {-3, 4, 2.5f, 1, 0.05f, -2.85498649f, 3.3030628f},
        {0, 1, 100, 0.3f, 0.1f, 1, 0},      // would pass the target going up: stops on it
        {1, 0, -100, 0.3f, 0.1f, 0, 0},     // and going down
        {0.2f, 1, 0.7f, 0.3f, 0, 0.2f, 0.7f},  // no time, no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target << ", v " << c.velocity);
        float velocity = c.velocity;
        EXPECT_NEAR(SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.dt), c.expected, 2e-6);
        EXPECT_NEAR(velocity, c.expectedVelocity, 2e-6);
    }
}

TEST(MathUtilTest, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.5f, velocity = 0;
    float previous = value;
    for (int frame = 1; frame <= 120; ++frame) {
        value = SmoothDamp(value, 1, velocity, 0.3f, 1.f / 60);
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 1.f) << "frame " << frame;
        previous = value;
        if (frame == 60) {
            EXPECT_GT(value, 0.99f);
            EXPECT_LT(value, 0.999f);
        }
    }
    EXPECT_GT(value, 0.9999f);
}

TEST(MathUtilTest, MoveTowardsStepsAtMostTheLimitAndNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {{0, 10, 3, 3}, {10, 0, 3, 7}, {0, 10, 20, 10}, {5, 5, 1, 5}, {-1, -1.5f, 0.25f, -1.25f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);

    float x = 0;
    for (int i = 0; i < 40; ++i) {
        x = MoveTowards(x, 1, 0.3f);
        ASSERT_LE(x, 1.f);
    }
    EXPECT_EQ(x, 1.f);

    Vector3 p = MoveTowards(Vector3{0, 0}, Vector3{3, 4}, 2);
    EXPECT_FLOAT_EQ(p.x, 1.2f);
    EXPECT_FLOAT_EQ(p.y, 1.6f);
    EXPECT_EQ(MoveTowards(Vector3{0, 0}, Vector3{3, 4}, 10), (Vector3{3, 4}));
    EXPECT_EQ(MoveTowards(Vector3{2, 2}, Vector3{2, 2}, 0), (Vector3{2, 2}));
}

}  // namespace
}  // namespace af
