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

inline BoxPlacement PlaceBox(Vector2 centre, Vector2 halfExtents, const Rotation& rotation, Vector2* p) {
    BoxPlacement out;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(halfExtents.x) ||
        !std::isfinite(halfExtents.y) || !std::isfinite(rotation.degrees)) {
        out.problem = "box with a non-finite centre, size or rotation";
        return out;
    }
    const float hx = std::fabs(halfExtents.x), hy = std::fabs(halfExtents.y);
    if (hx == 0 || hy == 0) return out;
    const Vector2 ux{rotation.cos * hx, rotation.sin * hx};
    const Vector2 uy{-rotation.sin * hy, rotation.cos * hy};
    p[0] = centre - ux - uy;
    p[1] = centre + ux - uy;
    p[2] = centre + ux + uy;
    p[3] = centre - ux + uy;
    out.hasArea = true;
    // From the rounded corners, so bounds and corners agree exactly.
    out.bounds.min = {std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, p[3].x)),
                      std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y))};
    out.bounds.max = {std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, p[3].x)),
                      std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y))};
    out.axisAligned = (p[0].y == p[1].y && p[1].x == p[2].x) || (p[0].x == p[1].x && p[1].y == p[2].y);
    return out;
}

}  // namespace af::physics
