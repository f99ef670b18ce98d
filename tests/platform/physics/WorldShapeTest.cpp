// Building world shapes: box corners and bounds, polygons normalised to convex counter-clockwise
// outlines, and bad or degenerate input turned into empty shapes.
#include "platform/physics/WorldShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace af::physics {
namespace {

// Shoelace sum: positive for a counter-clockwise outline with y up, negative for a clockwise one.
// The modulo joins the last corner back to the first. The triangle (0,0), (2,0), (1,2) gives 0 + 4
// + 0, so its area is 2. A shape without points gives 0, as the loop never runs.
float SignedArea(const WorldShape& s) {
    float a = 0;
    for (int i = 0; i < s.count; ++i) {
        Vector2 p = s.points[i], q = s.points[(i + 1) % s.count];
        a += p.x * q.y - p.y * q.x;
    }
    return a / 2;
}

// A set forgets which corner comes first and which way the outline winds, so tests can compare
// corners alone and leave winding to SignedArea. Floats are compared exactly, which holds only for
// corners passed through without arithmetic.
std::set<std::pair<float, float>> Corners(const WorldShape& s) {
    std::set<std::pair<float, float>> out;
    for (int i = 0; i < s.count; ++i) out.insert({s.points[i].x, s.points[i].y});
    return out;
}

TEST(WorldShape, RotatedBoxHasCounterClockwiseCornersAndTightBounds) {
    // The second argument is half sizes: a 4 by 2 box about (1, 2). A quarter turn swaps them,
    // giving x from 0 to 2 and y from 0 to 4, with the area still 8.
    WorldShape s = WorldShape::Box({1, 2}, {2, 1}, 90);
    ASSERT_EQ(s.kind, WorldShape::Kind::Polygon);
    ASSERT_EQ(s.count, 4);
    EXPECT_NEAR(SignedArea(s), 8, 1e-4);
    EXPECT_NEAR(s.bounds.min.x, 0, 1e-5);
    EXPECT_NEAR(s.bounds.min.y, 0, 1e-5);
    EXPECT_NEAR(s.bounds.max.x, 2, 1e-5);
    EXPECT_NEAR(s.bounds.max.y, 4, 1e-5);

    WorldShape diamond = WorldShape::Box({0, 0}, {1, 1}, 45);
    EXPECT_NEAR(diamond.bounds.max.x, std::sqrt(2.0f), 1e-5);
    // A negative half width swaps left and right, which would turn the corner order clockwise. The
    // area must still come out as +4, not -4.
    WorldShape mirrored = WorldShape::Box({0, 0}, {-1, 1}, 45);
    EXPECT_NEAR(SignedArea(mirrored), 4, 1e-4);
}

struct PolygonCase {
    const char* name;
    std::vector<Vector2> input;
    std::vector<Vector2> expectedCorners;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace.
// Without it a failing case is printed as raw bytes.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }


class PolygonOutline : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonOutline, IsStoredConvexCounterClockwise) {
    const PolygonCase& c = GetParam();
    WorldShape s = WorldShape::Polygon(c.input);
    ASSERT_EQ(s.kind, WorldShape::Kind::Polygon) << c.name;
    EXPECT_EQ(s.problem, nullptr);
    // Filled by hand rather than through Polygon, so the expectation doesn't depend on the code
    // under test. Corners and SignedArea read just the count and the points.
    WorldShape expected;
    expected.count = static_cast<uint8_t>(c.expectedCorners.size());
    for (size_t i = 0; i < c.expectedCorners.size(); ++i) expected.points[i] = c.expectedCorners[i];
    EXPECT_EQ(Corners(s), Corners(expected)) << c.name;
    EXPECT_GT(SignedArea(s), 0) << c.name;
    // Equal corner sets don't prove equal outlines: the star and the pentagon share five corners,
    // but the shoelace sum gives about 147 for the star's order and 238 for the pentagon's. The
    // absolute value lets a case list its corners in either winding.
    EXPECT_NEAR(SignedArea(s), std::fabs(SignedArea(expected)), 1e-4) << c.name;
}

std::vector<Vector2> StarOrder() {
    // Outer corners of a pentagon visited every second one: every turn bends the same way, yet
    // the outline crosses itself and winds twice.
    std::vector<Vector2> pentagon, star;
    for (int k = 0; k < 5; ++k) {
        float a = 3.14159265f / 2 + k * 2 * 3.14159265f / 5;
        // Gives a radius of 10 with two decimals, such as (-9.51, 3.09).
        pentagon.push_back({std::round(std::cos(a) * 1000) / 100, std::round(std::sin(a) * 1000) / 100});
    }
    for (int k = 0; k < 5; ++k) star.push_back(pentagon[(k * 2) % 5]);
    return star;
}

std::vector<Vector2> Pentagon() {
    std::vector<Vector2> star = StarOrder(), out(5);
    // Undoes the stride of two: star entries 0 to 4 go back to places 0, 2, 4, 1, 3, which
    // restores the counter-clockwise order with bit-identical floats.
    for (int k = 0; k < 5; ++k) out[(k * 2) % 5] = star[k];
    return out;
}

std::vector<Vector2> SquareWithInnerCloud() {
    std::vector<Vector2> pts{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    // Sixteen points with x from -1.5 to 1.5 and y from 0 to 0.4, all strictly inside the square.
    // With the corners that makes 20 inputs, more than the 16 corners a shape can hold, so the
    // limit must apply to the outline that is left.
    for (int k = 0; k < 16; ++k) pts.push_back({-1.5f + 0.2f * k, 0.1f * (k % 5)});
    return pts;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonOutline,
    ::testing::Values(
        PolygonCase{"Counterclockwise", {{0, 0}, {2, 0}, {1, 2}}, {{0, 0}, {2, 0}, {1, 2}}},
        PolygonCase{"Clockwise", {{0, 0}, {1, 2}, {2, 0}}, {{0, 0}, {2, 0}, {1, 2}}},
        PolygonCase{"ConcaveDentRemoved", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        PolygonCase{"SelfCrossingStar", StarOrder(), Pentagon()},
        PolygonCase{"RepeatedAndCollinearCorners",
                    {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}},
                    {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        PolygonCase{"ManyPointsFewCorners", SquareWithInnerCloud(), {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}}));

struct BadCase {
    const char* name;
    // Built along with the case table, before the test body runs; the body only inspects the
    // result.
    WorldShape shape;
    bool malformed;  // false: merely without area
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }


class DegenerateShape : public ::testing::TestWithParam<BadCase> {};

TEST_P(DegenerateShape, IsEmpty) {
    const BadCase& c = GetParam();
    EXPECT_TRUE(c.shape.IsEmpty()) << c.name;
    // Checked both ways: malformed input must set a problem, and input that merely has no area
    // must leave it null.
    EXPECT_EQ(c.shape.problem != nullptr, c.malformed) << c.name;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<Vector2> RoundOutline(int corners) {
    std::vector<Vector2> pts;
    // Every point lies on the unit circle, so each is a true corner that no clean-up may drop.
    for (int k = 0; k < corners; ++k) pts.push_back({std::cos(k * 6.2831853f / corners), std::sin(k * 6.2831853f / corners)});
    return pts;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DegenerateShape,
    ::testing::Values(BadCase{"ZeroBox", WorldShape::Box({0, 0}, {0, 1}, 0), false},
                      BadCase{"ZeroCircle", WorldShape::Circle({0, 0}, 0), false},
                      BadCase{"TwoPoints", WorldShape::Polygon(std::vector<Vector2>{{0, 0}, {1, 1}}), false},
                      BadCase{"CollinearPoints", WorldShape::Polygon(std::vector<Vector2>{{0, 0}, {1, 1}, {3, 3}}), false},
                      BadCase{"NaNBox", WorldShape::Box({kNaN, 0}, {1, 1}, 0), true},
                      BadCase{"InfiniteRotation", WorldShape::Box({0, 0}, {1, 1}, kInf), true},
                      BadCase{"InfiniteRadius", WorldShape::Circle({0, 0}, kInf), true},
                      BadCase{"NaNPolygon", WorldShape::Polygon(std::vector<Vector2>{{0, 0}, {1, kNaN}, {0, 1}}), true},
                      BadCase{"SeventeenCorners", WorldShape::Polygon(RoundOutline(17)), true}));

// The upper edge of the limit: one corner more, as in SeventeenCorners, gives an empty shape with
// a problem, not an outline cut to 16.
TEST(WorldShape, SixteenCornersStillFit) {
    WorldShape s = WorldShape::Polygon(RoundOutline(16));
    EXPECT_EQ(s.count, 16);
    EXPECT_EQ(s.problem, nullptr);
}

}  // namespace
}  // namespace af::physics
