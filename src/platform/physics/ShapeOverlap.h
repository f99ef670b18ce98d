#pragma once
// Narrow phase: do two world shapes overlap?
//
// Touching policy: shapes overlap only when the region they share has an area. Boxes meeting
// along an edge or at a corner, circles touching at a point, and empty shapes never overlap.
// Bullets laid edge to edge therefore do not trigger each other, and the answer for exact
// contact does not depend on which shape is passed first.
#include "platform/physics/WorldShape.h"

namespace af::physics {

// What the narrow phase reads of a shape, wherever its corners are kept.
struct ShapeView {
    WorldShape::Kind kind = WorldShape::Kind::Empty;
    uint8_t count = 0;
    bool rectangle = false;
    bool axisAligned = false;
    const Vector2* points = nullptr;
    Vector2 centre;
    float radius = 0;
    Aabb bounds;

    static ShapeView Of(const WorldShape& s) {
        return {s.kind, s.count, s.rectangle, s.axisAligned, s.points.data(), s.centre, s.radius, s.bounds};
    }
};

bool Overlaps(const ShapeView& a, const ShapeView& b);
inline bool Overlaps(const WorldShape& a, const WorldShape& b) { return Overlaps(ShapeView::Of(a), ShapeView::Of(b)); }

}  // namespace af::physics
