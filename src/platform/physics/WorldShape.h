#pragma once
// A collider's shape placed in the world. The caller rebuilds it whenever the collider's object
// moves; the trigger world only ever sees world coordinates.
//
// Boxes are kept as four-cornered polygons so one separating-axis routine serves both. Polygons
// are stored counter-clockwise and strictly convex: a concave outline is replaced by its convex
// hull, which is what a trigger test on it could honour anyway.
//
// A shape with no area (a zero-sized box, a circle of radius 0, fewer than three distinct
// corners) is valid and empty: it never overlaps anything. Malformed input (a non-finite number,
// a hull of more than kMaxPoints corners) also yields an empty shape, with `problem` saying why.
#include <array>
#include <cstdint>
#include <span>

#include "platform/math/Vector.h"
#include "platform/physics/Aabb.h"
#include "platform/physics/BoxPlacement.h"
#include "platform/physics/Rotation.h"

namespace af::physics {

struct WorldShape {
    enum class Kind : uint8_t { Empty, Polygon, Circle };
    static constexpr int kMaxPoints = 16;

    Kind kind = Kind::Empty;
    uint8_t count = 0;              // polygon corners in use
    bool rectangle = false;         // made by Box: opposite sides parallel
    bool axisAligned = false;       // a box with edges along the axes: its bounds are its shape
    const char* problem = nullptr;  // non-null when the input was malformed
    Vector2 centre;                 // circle only
    float radius = 0;               // circle only
    Aabb bounds;
    std::array<Vector2, kMaxPoints> points{};

    // An oriented box: centre, half extents along its own axes, rotation counter-clockwise in
    // degrees. Negative half extents (a mirrored object) mean the same box.
    static WorldShape Box(Vector2 centre, Vector2 halfExtents, float rotationDegrees);
    // A convex polygon from world points in either winding.
    static WorldShape Polygon(std::span<const Vector2> worldPoints);
    static WorldShape Circle(Vector2 centre, float radius);

    bool IsEmpty() const { return kind == Kind::Empty; }
};

}  // namespace af::physics
