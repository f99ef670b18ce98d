#pragma once
// How a box lands in the world: its corners counter-clockwise and their exact bounds. Shared by
// WorldShape::Box and the trigger world's compact storage, so both place a box alike; inline
// because moving thousands of box colliders a step runs through it.
#include <algorithm>
#include <cmath>

#include "platform/math/Vector.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/Rotation.h"

namespace af::physics {

struct BoxPlacement {
    const char* problem = nullptr;  // malformed input
    bool hasArea = false;           // corners are written only then
    bool axisAligned = false;
    Aabb bounds;
};

// Corners are computed in locals and stored once, and the finiteness tests are folded into one
// branch: this runs for every moving box collider every step.
[[gnu::always_inline]] inline BoxPlacement PlaceBox(Vector2 centre, Vector2 halfExtents, const Rotation& rotation, Vector2* corners) {
    BoxPlacement out;
    const bool finitePosition = std::isfinite(centre.x) && std::isfinite(centre.y);
    const bool finiteSize = std::isfinite(halfExtents.x) && std::isfinite(halfExtents.y);
    const bool finiteTurn = std::isfinite(rotation.degrees);
    if (!(finitePosition & finiteSize & finiteTurn)) {
        out.problem = "box with a non-finite centre, size or rotation";
        return out;
    }
    const float hx = std::fabs(halfExtents.x), hy = std::fabs(halfExtents.y);
    if (hx == 0 || hy == 0) return out;
    const float c = rotation.cos, s = rotation.sin;
    const Vector2 ux{c * hx, s * hx};
    const Vector2 uy{-s * hy, c * hy};
    const Vector2 p0 = centre - ux - uy, p1 = centre + ux - uy, p2 = centre + ux + uy, p3 = centre - ux + uy;
    corners[0] = p0;
    corners[1] = p1;
    corners[2] = p2;
    corners[3] = p3;
    out.hasArea = true;
    // From the rounded corners, so bounds and corners agree exactly.
    out.bounds.min = {std::min(std::min(p0.x, p1.x), std::min(p2.x, p3.x)), std::min(std::min(p0.y, p1.y), std::min(p2.y, p3.y))};
    out.bounds.max = {std::max(std::max(p0.x, p1.x), std::max(p2.x, p3.x)), std::max(std::max(p0.y, p1.y), std::max(p2.y, p3.y))};
    // A zero sine or cosine leaves the corners exactly on the axes: c - 0 and c + 0 are equal.
    out.axisAligned = (s == 0) | (c == 0);
    return out;
}

}  // namespace af::physics
