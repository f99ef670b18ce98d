#pragma once
// Narrow phase: do two world shapes overlap?
//
// Touching policy: shapes overlap only when the region they share has an area. Boxes meeting
// along an edge or at a corner, circles touching at a point, and empty shapes never overlap.
// Bullets laid edge to edge therefore do not trigger each other, and the answer for exact
// contact does not depend on which shape is passed first.
#include "platform/physics/WorldShape.h"

namespace af::physics {

bool Overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace af::physics
