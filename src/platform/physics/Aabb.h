#pragma once
// Axis-aligned bounds of a collider in world space, the broad phase's unit of work.
#include "platform/math/Vector.h"

namespace af::physics {

struct Aabb {
    Vector2 min;
    Vector2 max;

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }

    // Strict: bounds that only touch do not overlap, matching the narrow phase, where shapes
    // count as overlapping only when the region they share has an area.
    bool Contains(const Aabb& inner) const {
        return (min.x <= inner.min.x) & (min.y <= inner.min.y) & (inner.max.x <= max.x) & (inner.max.y <= max.y);
    }

    bool Overlaps(const Aabb& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // The same without early exits, for loops where the answer is a coin toss.
    bool OverlapsBranchless(const Aabb& o) const {
        return (min.x < o.max.x) & (o.min.x < max.x) & (min.y < o.max.y) & (o.min.y < max.y);
    }
};

}  // namespace af::physics
