#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace af::physics {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

WorldShape Malformed(const char* why) {
    WorldShape s;
    s.problem = why;
    return s;
}

void ComputePolygonBounds(WorldShape& s) {
    Vector2 lo = s.points[0], hi = s.points[0];
    for (int i = 1; i < s.count; ++i) {
        lo.x = std::min(lo.x, s.points[i].x);
        lo.y = std::min(lo.y, s.points[i].y);
        hi.x = std::max(hi.x, s.points[i].x);
        hi.y = std::max(hi.y, s.points[i].y);
    }
    s.bounds = {lo, hi};
}

// Returns +1 when the outline is strictly convex counter-clockwise, -1 when strictly convex
// clockwise, 0 otherwise (concave, self-crossing, repeated or collinear corners). The turn test
// alone would accept a star that winds twice, so the edge directions must also sweep the x axis
// sign only twice.
int ConvexWinding(std::span<const Vector2> p) {
    const size_t n = p.size();
    int sign = 0;
    int xFlips = 0;
    float lastDx = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % n];
        const Vector2& c = p[(i + 2) % n];
        float turn = Cross(a, b, c);
        int s = turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        if (s == 0 || (sign != 0 && s != sign)) return 0;
        sign = s;
        float dx = b.x - a.x;
        if (dx != 0) {
            if (lastDx != 0 && (dx > 0) != (lastDx > 0)) ++xFlips;
            lastDx = dx;
        }
    }
    // Close the loop: the first edge's direction against the last non-vertical one.
    for (size_t i = 0; i < n; ++i) {
        float dx = p[(i + 1) % n].x - p[i].x;
        if (dx != 0) {
            if ((dx > 0) != (lastDx > 0)) ++xFlips;
            break;
        }
    }
    return xFlips <= 2 ? sign : 0;
}

// Andrew's monotone chain on `pts` (reordered in place). Writes the strictly convex hull,
// counter-clockwise, to `out` (room for pts.size() + 1) and returns its corner count.
size_t ConvexHull(std::span<Vector2> pts, Vector2* out) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const size_t n = pts.size();
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && Cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
        out[k++] = pts[i];
    }
    for (size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
        out[k++] = pts[i];
    }
    return k > 1 ? k - 1 : k;  // the last point repeats the first
}

}  // namespace

WorldShape WorldShape::Box(Vector2 centre, Vector2 halfExtents, float rotationDegrees) {
    Rotation rotation;
    rotation.Set(rotationDegrees);
    WorldShape shape;
    BoxPlacement placed = PlaceBox(centre, halfExtents, rotation, shape.points.data());
    shape.problem = placed.problem;
    if (placed.hasArea) {
        shape.kind = Kind::Polygon;
        shape.count = 4;
        shape.rectangle = true;
        shape.axisAligned = placed.axisAligned;
        shape.bounds = placed.bounds;
    }
    return shape;
}

WorldShape WorldShape::Polygon(std::span<const Vector2> worldPoints) {
    for (const Vector2& p : worldPoints)
        if (!Finite(p)) return Malformed("polygon with a non-finite point");
    const size_t n = worldPoints.size();
    if (n < 3) return {};

    WorldShape shape;
    shape.kind = Kind::Polygon;
    if (n <= static_cast<size_t>(kMaxPoints)) {
        int winding = ConvexWinding(worldPoints);
        if (winding != 0) {
            shape.count = static_cast<uint8_t>(n);
            for (size_t i = 0; i < n; ++i)
                shape.points[i] = winding > 0 ? worldPoints[i] : worldPoints[n - 1 - i];
            ComputePolygonBounds(shape);
            return shape;
        }
    }

    // Concave or untidy outline: keep its hull. Small inputs stay on the stack.
    size_t hullCount = 0;
    std::array<Vector2, kMaxPoints> sortedSmall;
    std::array<Vector2, kMaxPoints + 1> hullSmall;
    std::vector<Vector2> sortedLarge, hullLarge;
    std::span<Vector2> sorted;
    Vector2* hull = nullptr;
    if (n <= static_cast<size_t>(kMaxPoints)) {
        std::copy(worldPoints.begin(), worldPoints.end(), sortedSmall.begin());
        sorted = std::span<Vector2>(sortedSmall.data(), n);
        hull = hullSmall.data();
    } else {
        sortedLarge.assign(worldPoints.begin(), worldPoints.end());
        hullLarge.resize(n + 1);
        sorted = sortedLarge;
        hull = hullLarge.data();
    }
    hullCount = ConvexHull(sorted, hull);
    if (hullCount > static_cast<size_t>(kMaxPoints))
        return Malformed("polygon whose convex outline has more than 16 corners");
    if (hullCount < 3) return {};
    shape.count = static_cast<uint8_t>(hullCount);
    std::copy(hull, hull + hullCount, shape.points.begin());
    ComputePolygonBounds(shape);
    return shape;
}

WorldShape WorldShape::Circle(Vector2 centre, float radius) {
    if (!Finite(centre) || !std::isfinite(radius)) return Malformed("circle with a non-finite centre or radius");
    WorldShape shape;
    const float r = std::fabs(radius);
    if (r == 0) return shape;
    shape.kind = Kind::Circle;
    shape.centre = centre;
    shape.radius = r;
    shape.bounds = {{centre.x - r, centre.y - r}, {centre.x + r, centre.y + r}};
    return shape;
}

}  // namespace af::physics
