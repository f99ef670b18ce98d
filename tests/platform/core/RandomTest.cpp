// The random source: integer draws exclude their upper bound, float draws reach both bounds in either
// order, unit-circle points stay inside, seeds replay, and the test script queue is used and clamped.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "platform/core/Engine.h"

namespace af {
namespace {

// Seeds whose first raw draw is the lowest and the highest value a float draw can map (found by search),
// so a float draw from them must land exactly on a bound.
constexpr uint64_t kSeedLowestDraw = 5322908;
constexpr uint64_t kSeedHighestDraw = 3138459;

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundAndAnEmptyRangeGivesItsMinimum) {
    struct Case {
        int min, max;
        std::set<int> expected;
    };
    const Case cases[] = {{0, 3, {0, 1, 2}}, {-2, 0, {-2, -1}}, {5, 6, {5}}, {5, 5, {5}}, {5, 2, {5}}};
    RandomSource r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.Range(c.min, c.max));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(RandomTest, FloatDrawsReachBothBoundsInEitherOrderAndNeverLeaveThem) {
    struct Pair {
        float a, b;
    };
    // -1 .. 0.1 is a pair where lo + (hi - lo) rounds above hi.
    const Pair pairs[] = {{-1.f, 0.1f}, {0.1f, -1.f}, {0.6f, 1.2f}, {-0.7f, 0.5f}, {3.f, 3.f}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(::testing::Message() << p.a << " .. " << p.b);
        const float lo = std::min(p.a, p.b), hi = std::max(p.a, p.b);
        EXPECT_EQ(RandomSource(kSeedLowestDraw).Range(p.a, p.b), lo);
        EXPECT_EQ(RandomSource(kSeedHighestDraw).Range(p.a, p.b), hi);
        RandomSource r(11);
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(p.a, p.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(RandomTest, UnitCirclePointsStayInsideTheCircle) {
    RandomSource r(3);
    int quadrants[4] = {};
    int nearEdge = 0;
    for (int i = 0; i < 20000; ++i) {
        Vector2 p = r.InsideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.f);
        ++quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
        nearEdge += p.sqrMagnitude() > 0.81f;
    }
    for (int q : quadrants) EXPECT_GT(q, 4000);
    EXPECT_GT(nearEdge, 3000) << "points fill the disc, not a smaller one";

    // A scripted point outside the circle is drawn again; points on the rim are kept as they are.
    r.ScriptFloats({1.f, 1.f, 1.f, 0.f, -0.6f, 0.8f});
    EXPECT_EQ(r.InsideUnitCircle(), Vector2(1.f, 0.f));
    EXPECT_EQ(r.InsideUnitCircle(), Vector2(-0.6f, 0.8f));
}

// The draws of seed 42, written down once. Only the raw generator's output is fixed by the C++ standard;
// a draw that leaned on a standard library's distribution would change this table on another library.
TEST(RandomTest, ASeedGivesTheSameKnownDrawsOnEveryStandardLibrary) {
    RandomSource r(42);
    for (int expected : {406, 824, 450, 662, 381, 428}) EXPECT_EQ(r.Range(0, 1000), expected);
    for (int expected : {2028678713, 506284666, -187262548}) EXPECT_EQ(r.Range(INT_MIN, INT_MAX), expected);
    for (float expected : {-1.09729147f, -4.87617254f, 0.237055779f, 1.85271311f}) EXPECT_EQ(r.Range(-5.f, 5.f), expected);
    for (Vector2 expected : {Vector2(0.274676323f, 0.653099537f), Vector2(-0.102167904f, -0.906394005f),
                             Vector2(-0.701363087f, -0.149490178f)})
        EXPECT_EQ(r.InsideUnitCircle(), expected);
}

TEST(RandomTest, IntegerDrawsAreEvenlySpreadOverSmallAndWideRanges) {
    RandomSource r(9);
    // Seven values, 70000 draws: each count is 10000 +- about 95 (one standard deviation).
    int counts[7] = {};
    for (int i = 0; i < 70000; ++i) ++counts[r.Range(-3, 4) + 3];
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
    // The widest range there is: no overflow, both halves drawn alike, the upper bound never drawn.
    int negative = 0;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative += v < 0;
    }
    EXPECT_NEAR(negative, 10000, 500);
}

TEST(RandomTest, TheSameSeedReplaysTheSameDraws) {
    auto draws = [](RandomSource& r) {
        std::vector<float> out;
        for (int i = 0; i < 100; ++i) {
            out.push_back(static_cast<float>(r.Range(0, 1000)));
            out.push_back(r.Range(-5.f, 5.f));
            out.push_back(r.Value());
            out.push_back(r.InsideUnitCircle().x);
        }
        return out;
    };
    RandomSource a(42), b(42), c(43);
    const auto first = draws(a);
    EXPECT_EQ(first, draws(b));
    EXPECT_NE(first, draws(c));
    a.Seed(42);
    EXPECT_EQ(first, draws(a));
}

TEST(RandomTest, ScriptedResultsAreUsedInOrderAndClampedIntoTheAskedRange) {
    Engine engine;
    RandomSource& r = engine.random;
    r.ScriptInts({7, -5, 2});
    r.ScriptFloats({0.25f, 9.f, -3.f, 0.25f, 0.f});
    EXPECT_EQ(r.scriptedLeft(), 8u);

    EXPECT_EQ(Random::Range(0, 5), 4);
    EXPECT_FLOAT_EQ(Random::Range(0.f, 1.f), 0.25f) << "float and integer queues are separate";
    EXPECT_EQ(r.Range(0, 5), 0);
    EXPECT_FLOAT_EQ(r.Range(2.f, 1.f), 2.f);
    EXPECT_EQ(r.Range(0, 5), 2);
    EXPECT_FLOAT_EQ(Random::value(), 0.f);
    EXPECT_EQ(Random::insideUnitCircle(), Vector2(0.25f, 0.f)) << "x, then y";
    EXPECT_EQ(r.scriptedLeft(), 0u);

    const int drawn = r.Range(10, 20);
    EXPECT_GE(drawn, 10) << "an empty script falls back to the generator";
    EXPECT_LT(drawn, 20);
    r.ScriptInts({1, 2});
    r.ClearScript();
    EXPECT_EQ(r.scriptedLeft(), 0u);
}

}  // namespace
}  // namespace af
