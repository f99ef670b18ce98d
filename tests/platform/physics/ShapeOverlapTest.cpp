// Narrow phase: separating axes on rotated boxes and polygons, circles, and the touching policy
// (shapes must share an area to overlap). Every case is checked in both argument orders.
#include "platform/physics/ShapeOverlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace af::physics {
namespace {

using Shape = WorldShape;

// hx and hy are half extents measured from the centre, so Box(0, 0, 1, 1) spans -1 to 1 on both
// axes and Box(2, 0, 1, 1) shares just an edge with it.
Shape Box(float x, float y, float hx, float hy, float degrees = 0) { return Shape::Box({x, y}, {hx, hy}, degrees); }
Shape Circle(float x, float y, float r) { return Shape::Circle({x, y}, r); }
Shape Poly(std::vector<Vector2> pts) { return Shape::Polygon(pts); }

// One row of the table. The name is used three times: in the failure message, in PrintTo and, with
// its punctuation replaced, as the test's own name.
struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlap;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of a dump of the
// struct's bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }


class ShapeOverlapCases : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlapCases, AgreesInBothOrders) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
}

// The hypotenuse is the line x + y = 4. A square centred on (c, c) with half extent h has its
// nearest corner at (c - h, c - h): 2.2 and 0.1 give a sum of 4.2, clear of it; 1.95 and 0.1 give
// 3.7, across it; 2.5 and 0.5 give exactly 4, touching.
const Shape kTriangle = Poly({{0, 0}, {4, 0}, {0, 4}});
const Shape kPentagon = Poly({{0, -2}, {2, -0.5f}, {1.2f, 2}, {-1.2f, 2}, {-2, -0.5f}});

// The distances are picked to fall just to one side of contact. A unit box turned by 45 degrees
// reaches 1 along the diagonal: from (2.3, 2.3) the corner (1, 1) is 1.84 away, so clear, and from
// (1.6, 1.6) it is 0.85, so cut. The parallel bars are shifted across their length by 0.5 and 0.3,
// against a combined half thickness of 0.4. The circle at (4, 5) is offset (3, 4) from the corner,
// exactly its radius of 5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOverlapCases,
    ::testing::Values(
        // Rotated boxes whose bounds overlap: only the diagonal edge decides.
        OverlapCase{"diamond clear of corner", Box(0, 0, 1, 1), Box(2.3f, 2.3f, 1, 1, 45), false},
        OverlapCase{"diamond cutting corner", Box(0, 0, 1, 1), Box(1.6f, 1.6f, 1, 1, 45), true},
        // A cross: no corner of either lies inside the other.
        OverlapCase{"crossing bars", Box(0, 0, 3, 0.2f, 30), Box(0, 0, 3, 0.2f, 120), true},
        OverlapCase{"parallel bars apart", Box(0, 0, 3, 0.2f, 30), Box(-0.25f, 0.433f, 3, 0.2f, 30), false},
        OverlapCase{"parallel bars overlapping", Box(0, 0, 3, 0.2f, 30), Box(-0.15f, 0.26f, 3, 0.2f, 30), true},
        OverlapCase{"rotation past a full turn", Box(0, 0, 1, 1), Box(1.6f, 1.6f, 1, 1, 405), true},
        // Box against polygons.
        OverlapCase{"box beyond hypotenuse", kTriangle, Box(2.2f, 2.2f, 0.1f, 0.1f), false},
        OverlapCase{"box across hypotenuse", kTriangle, Box(1.95f, 1.95f, 0.1f, 0.1f), true},
        OverlapCase{"box inside triangle", kTriangle, Box(1, 1, 0.2f, 0.2f, 10), true},
        OverlapCase{"box near pentagon side", kPentagon, Box(2.2f, 1.2f, 0.3f, 0.3f, 20), false},
        OverlapCase{"box on pentagon side", kPentagon, Box(1.8f, 0.6f, 0.3f, 0.3f, 20), true},
        OverlapCase{"polygon containing box", kPentagon, Box(0, 0, 0.1f, 0.1f), true},
        // Circles.
        OverlapCase{"circles overlapping", Circle(0, 0, 1), Circle(1.9f, 0, 1), true},
        OverlapCase{"circles apart", Circle(0, 0, 1), Circle(2.1f, 0, 1), false},
        OverlapCase{"circle off box corner", Box(0, 0, 1, 1), Circle(1.6f, 1.6f, 0.8f), false},
        OverlapCase{"circle on box corner", Box(0, 0, 1, 1), Circle(1.5f, 1.5f, 0.8f), true},
        OverlapCase{"circle inside box", Box(0, 0, 1, 1), Circle(0.2f, -0.3f, 0.1f), true},
        OverlapCase{"box inside circle", Box(0, 0, 1, 1, 30), Circle(0, 0, 5), true},
        OverlapCase{"circle off diamond tip", Box(0, 0, 1, 1, 45), Circle(1.9f, 0, 0.45f), false},
        OverlapCase{"circle on diamond tip", Box(0, 0, 1, 1, 45), Circle(1.9f, 0, 0.5f), true},
        OverlapCase{"circle off triangle", kTriangle, Circle(2.5f, 2.5f, 0.6f), false},
        OverlapCase{"circle on triangle", kTriangle, Circle(2.5f, 2.5f, 0.8f), true},
        // Touching: a shared edge, corner or point is not an overlap; a hair more is.
        OverlapCase{"boxes sharing an edge", Box(0, 0, 1, 1), Box(2, 0, 1, 1), false},
        OverlapCase{"boxes a hair into each other", Box(0, 0, 1, 1), Box(1.999f, 0, 1, 1), true},
        OverlapCase{"boxes sharing a corner", Box(0, 0, 1, 1), Box(2, 2, 1, 1), false},
        OverlapCase{"boxes sharing part of an edge", Box(0, 0, 1, 1), Box(0.5f, 2, 1, 1), false},
        OverlapCase{"triangle edge on box edge", kTriangle, Box(2, -1, 1, 1), false},
        // Bounds overlapping, so only the separating-axis test sees the contact.
        OverlapCase{"box corner on hypotenuse", kTriangle, Box(2.5f, 2.5f, 0.5f, 0.5f), false},
        OverlapCase{"box corner past hypotenuse", kTriangle, Box(2.49f, 2.49f, 0.5f, 0.5f), true},
        OverlapCase{"circles touching", Circle(0, 0, 1), Circle(2, 0, 1), false},
        OverlapCase{"circle touching box edge", Box(0, 0, 1, 1), Circle(2, 0, 1), false},
        OverlapCase{"circle touching box corner", Box(0, 0, 1, 1), Circle(4, 5, 5), false},
        OverlapCase{"circle a hair past box corner", Box(0, 0, 1, 1), Circle(4, 5, 5.001f), true},
        // Shapes without area meet nothing.
        OverlapCase{"zero-width box", Box(0, 0, 1, 1), Box(0, 0, 0, 1), false},
        OverlapCase{"zero circle", Box(0, 0, 1, 1), Circle(0, 0, 0), false},
        OverlapCase{"malformed box", Box(0, 0, 1, 1), Box(0, std::numeric_limits<float>::quiet_NaN(), 1, 1), false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) {
        std::string name = info.param.name;
        // GoogleTest does not accept spaces or punctuation in a test name, so they become
        // underscores; names must still differ after that. The cast is needed because isalnum is
        // undefined for a negative char.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Independent references: the area of the intersection of two convex polygons by clipping,
// and circle against box in the box's own frame.
std::vector<Vector2> Corners(const Shape& s) { return {s.points.begin(), s.points.begin() + s.count}; }

// Positive when b lies counterclockwise of a, which makes it a test for the side of an edge as
// well as an area.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Cuts the subject by the line through each clip edge in turn, keeping what lies to the left. Both
// polygons must therefore run counterclockwise: a clockwise clip would keep the outside, and a
// clockwise subject would give a negative area.
double ClippedArea(std::vector<Vector2> subject, const std::vector<Vector2>& clip) {
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        Vector2 p = clip[i], e = clip[(i + 1) % clip.size()] - p;
        std::vector<Vector2> kept;
        for (size_t k = 0; k < subject.size(); ++k) {
            Vector2 u = subject[k], v = subject[(k + 1) % subject.size()];
            // Signed distances from the edge's line, scaled by the edge's length. The scale
            // cancels in the ratio below.
            float su = Cross(e, u - p), sv = Cross(e, v - p);
            if (su >= 0) kept.push_back(u);
            // The side from u to v crosses the line, so add the crossing point: su = 3 and sv = -1
            // put it 3/4 of the way along. One value is negative and the other is not, so the
            // divisor cannot be zero.
            if ((su >= 0) != (sv >= 0)) kept.push_back(u + (v - u) * (su / (su - sv)));
        }
        subject.swap(kept);
    }
    double area = 0;
    // Shoelace sum, twice the area. A subject clipped away entirely leaves it at 0.
    for (size_t k = 0; k < subject.size(); ++k) area += Cross(subject[k], subject[(k + 1) % subject.size()]);
    return area / 2;
}

// Disjoint convex polygons are as far apart as the nearest corner of one to an edge of the other.
float CornerToEdgeGap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    float best = std::numeric_limits<float>::max();
    // Two passes, because the nearest corner may belong to either polygon.
    for (int pass = 0; pass < 2; ++pass) {
        const auto& from = pass ? b : a;
        const auto& to = pass ? a : b;
        for (Vector2 c : from) {
            for (size_t k = 0; k < to.size(); ++k) {
                Vector2 p = to[k], e = to[(k + 1) % to.size()] - p;
                // Projects the corner onto the edge's line and clamps to the segment, so past an
                // end the distance is taken to that end point. The edge must have some length, as
                // its square is the divisor.
                float t = std::clamp(Vector2::Dot(c - p, e) / e.sqrMagnitude(), 0.0f, 1.0f);
                best = std::min(best, Vector2::Distance(c, p + e * t));
            }
        }
    }
    return best;
}

// Odd trials pit a box against a polygon made from seven random points, even ones against a second
// box. The fixed seed repeats the same trials from run to run of one build.
TEST(ShapeOverlapRandom, PolygonsAgreeWithClippedArea) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.1f, 2), angle(-180, 180), unit(-1, 1);
    int overlaps = 0, separate = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        Shape a = Box(pos(rng), pos(rng), size(rng), size(rng), angle(rng));
        std::vector<Vector2> cloud;
        Vector2 c{pos(rng), pos(rng)};
        for (int k = 0; k < 7; ++k) cloud.push_back(c + Vector2{unit(rng), unit(rng)} * 2);
        Shape b = trial % 2 ? Poly(cloud) : Box(pos(rng), pos(rng), size(rng), size(rng), angle(rng));
        if (b.IsEmpty()) continue;
        double area = ClippedArea(Corners(a), Corners(b));
        // Areas above 0 but no larger than this could be rounding in the clipping, so they count
        // as neither answer and are skipped below.
        bool expected = area > 1e-4;
        // Skip what is too close to touching for float to settle.
        if (!expected && (area > 0 || CornerToEdgeGap(Corners(a), Corners(b)) < 1e-3f)) continue;
        (expected ? overlaps : separate)++;
        ASSERT_EQ(Overlaps(a, b), expected) << "trial " << trial << " area " << area;
    }
    // Guards against the skips above, or a change of ranges, leaving one answer hardly tested.
    EXPECT_GT(overlaps, 500);
    EXPECT_GT(separate, 500);
}

TEST(ShapeOverlapRandom, CircleAndBoxAgreeWithBoxFrameDistance) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.1f, 2), angle(-180, 180), radius(0.05f, 1.5f);
    int overlaps = 0, separate = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        Vector2 bc{pos(rng), pos(rng)}, h{size(rng), size(rng)}, cc{pos(rng), pos(rng)};
        float deg = angle(rng), r = radius(rng);
        float rad = deg * 3.14159265f / 180;
        Vector2 d = cc - bc;
        // Turns the offset by -deg into the box's frame, where its sides are axis-aligned: at 90
        // degrees, d = (0, 1) becomes (1, 0).
        Vector2 local{d.x * std::cos(rad) + d.y * std::sin(rad), -d.x * std::sin(rad) + d.y * std::cos(rad)};
        // The absolute values fold the four quadrants into one, and the clamp gives 0 for a centre
        // between the two faces. With h = (1, 1), local (1.6, -0.5) gives dx = 0.6 and dy = 0.
        float dx = std::max(std::fabs(local.x) - h.x, 0.0f), dy = std::max(std::fabs(local.y) - h.y, 0.0f);
        // Compares squares, so no root is needed: 0.6 squared less a radius of 0.8 squared is
        // -0.28, an overlap.
        float gap = dx * dx + dy * dy - r * r;
        // Near contact, rounding in the rotation could tip the sign either way.
        if (std::fabs(gap) < 1e-4f) continue;
        bool expected = gap < 0;
        (expected ? overlaps : separate)++;
        ASSERT_EQ(Overlaps(Shape::Box(bc, h, deg), Shape::Circle(cc, r)), expected) << "trial " << trial;
    }
    EXPECT_GT(overlaps, 500);
    EXPECT_GT(separate, 500);
}

}  // namespace
}  // namespace af::physics
