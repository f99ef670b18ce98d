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

// std::min's answer by value (the same answer, ties and zeros included): the library's takes and
// returns references, which here compiles to picking addresses through memory instead of a min.
inline float Lower(float a, float b) { return b < a ? b : a; }
inline float Higher(float a, float b) { return a < b ? b : a; }

// Corners are computed in locals and stored once, and the finiteness tests are folded into one
// branch: this runs for every moving box collider every step.
inline BoxPlacement PlaceBox(Vector2 centre, Vector2 halfExtents, const Rotation& rotation, Vector2* corners) {
    BoxPlacement out;
    const bool finitePosition = std::isfinite(centre.x) & std::isfinite(centre.y);
    const bool finiteSize = std::isfinite(halfExtents.x) & std::isfinite(halfExtents.y);
    const bool finiteTurn = std::isfinite(rotation.degrees);
    if (!(finitePosition & finiteSize & finiteTurn)) {
        out.problem = "box with a non-finite centre, size or rotation";
        return out;
    }
    const float hx = std::fabs(halfExtents.x), hy = std::fabs(halfExtents.y);
    if ((hx == 0) | (hy == 0)) return out;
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
    out.bounds.min = {Lower(Lower(p0.x, p1.x), Lower(p2.x, p3.x)), Lower(Lower(p0.y, p1.y), Lower(p2.y, p3.y))};
    out.bounds.max = {Higher(Higher(p0.x, p1.x), Higher(p2.x, p3.x)), Higher(Higher(p0.y, p1.y), Higher(p2.y, p3.y))};
    // A zero sine or cosine leaves the corners exactly on the axes: c - 0 and c + 0 are equal.
    out.axisAligned = (s == 0) | (c == 0);
    return out;
}

}  // namespace af::physics
