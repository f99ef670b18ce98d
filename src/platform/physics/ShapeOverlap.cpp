#include "platform/physics/ShapeOverlap.h"

#include <algorithm>

namespace af::physics {
namespace {

// One-sided separating-axis test: true when some edge of `a` has all of `b` on or beyond its
// outer side. For two convex polygons, checking the edges of both this way is exact. The edge
// normal is left unnormalised because only the sign of the projection matters.
bool SeparatedByEdgeOf(const ShapeView& a, const ShapeView& b) {
    const int n = a.count;
    for (int i = 0; i < n; ++i) {
        Vector2 p = a.points[i];
        Vector2 e = a.points[i + 1 < n ? i + 1 : 0] - p;
        Vector2 normal{e.y, -e.x};  // outward for counter-clockwise corners
        bool allOutside = true;
        for (int j = 0; j < b.count; ++j) {
            if (Vector2::Dot(normal, b.points[j] - p) < 0) {
                allOutside = false;
                break;
            }
        }
        if (allOutside) return true;
    }
    return false;
}

// Whatever lies within an axis-aligned box's bounds lies within the box: the common case of a
// bullet inside the culling area needs no edge tests.
bool InsideAlignedBox(const ShapeView& box, const Aabb& inner) {
    return box.axisAligned && box.bounds.Contains(inner);
}

// True when b's corners all project to one side of a's extent along one of a's two edge
// directions. A rectangle's four edge normals are two directions each way, so this is the
// one-sided edge test on all four edges at once, without early exits to mispredict.
bool SeparatedAlongSidesOf(const ShapeView& a, const ShapeView& b) {
    const Vector2 o = a.points[0];
    for (int side = 1; side <= 3; side += 2) {
        const Vector2 e = a.points[side] - o;
        const float top = Vector2::Dot(e, a.points[side] - o);  // a spans [0, top] along e
        float lo = Vector2::Dot(e, b.points[0] - o), hi = lo;
        for (int j = 1; j < 4; ++j) {
            const float d = Vector2::Dot(e, b.points[j] - o);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        if ((hi <= 0) | (lo >= top)) return true;
    }
    return false;
}

bool PolygonsOverlap(const ShapeView& a, const ShapeView& b) {
    if ((a.axisAligned && b.axisAligned) || InsideAlignedBox(a, b.bounds) || InsideAlignedBox(b, a.bounds))
        return true;  // the bounds overlap, and here the bounds are exact
    if (a.rectangle && b.rectangle) return !SeparatedAlongSidesOf(a, b) && !SeparatedAlongSidesOf(b, a);
    return !SeparatedByEdgeOf(a, b) && !SeparatedByEdgeOf(b, a);
}

bool CirclesOverlap(const ShapeView& a, const ShapeView& b) {
    float r = a.radius + b.radius;
    return (a.centre - b.centre).sqrMagnitude() < r * r;
}

float SquaredDistanceToSegment(Vector2 c, Vector2 p, Vector2 e) {
    float len2 = e.sqrMagnitude();
    float t = len2 > 0 ? std::clamp(Vector2::Dot(c - p, e) / len2, 0.0f, 1.0f) : 0.0f;
    return (c - (p + e * t)).sqrMagnitude();
}

// The centre inside (or on) the polygon overlaps; outside, the nearest boundary point lies on
// an edge the centre is in front of, so only those edges are measured.
bool PolygonCircleOverlap(const ShapeView& poly, const ShapeView& circle) {
    if (InsideAlignedBox(poly, circle.bounds)) return true;
    const Vector2 c = circle.centre;
    const float r2 = circle.radius * circle.radius;
    const int n = poly.count;
    bool inside = true;
    float best = r2;
    for (int i = 0; i < n; ++i) {
        Vector2 p = poly.points[i];
        Vector2 e = poly.points[i + 1 < n ? i + 1 : 0] - p;
        Vector2 normal{e.y, -e.x};
        if (Vector2::Dot(normal, c - p) > 0) {
            inside = false;
            best = std::min(best, SquaredDistanceToSegment(c, p, e));
        }
    }
    return inside || best < r2;
}

}  // namespace

bool Overlaps(const ShapeView& a, const ShapeView& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Empty || b.kind == K::Empty || !a.bounds.Overlaps(b.bounds)) return false;
    if (a.kind == K::Polygon && b.kind == K::Polygon) return PolygonsOverlap(a, b);
    if (a.kind == K::Circle && b.kind == K::Circle) return CirclesOverlap(a, b);
    return a.kind == K::Polygon ? PolygonCircleOverlap(a, b) : PolygonCircleOverlap(b, a);
}

}  // namespace af::physics
