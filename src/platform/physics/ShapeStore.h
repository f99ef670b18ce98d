#pragma once
// The trigger world's shapes, one per proxy slot, kept compact: a box, a polygon of up to four
// corners or a circle fits one 48-byte record, so moving thousands of colliders and testing
// them touches little memory. Larger polygons keep their corners in a side table, taken on
// first need and kept with the slot until it is cleared.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/Rotation.h"
#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/WorldShape.h"

namespace af::physics {

class ShapeStore {
public:
    void AddSlot();  // a new, empty slot at the end
    void Clear(uint32_t slot);
    // Both return the problem of a malformed shape (stored as empty), else nullptr.
    const char* Set(uint32_t slot, const WorldShape& shape);
    const char* SetBox(uint32_t slot, Vector2 centre, Vector2 halfExtents, const Rotation& rotation);

    bool IsEmpty(uint32_t slot) const { return meta_[slot].kind == WorldShape::Kind::Empty; }
    const Aabb& Bounds(uint32_t slot) const { return records_[slot].bounds; }
    ShapeView View(uint32_t slot) const;

private:
    static constexpr int kInline = 4;
    static constexpr uint32_t kNoSpill = UINT32_MAX;
    struct Record {
        Aabb bounds;
        std::array<Vector2, kInline> points;  // a circle keeps its centre in points[0]
    };
    struct Meta {
        WorldShape::Kind kind = WorldShape::Kind::Empty;
        uint8_t count = 0;
        bool rectangle = false;
        bool axisAligned = false;
        float radius = 0;
        uint32_t spill = kNoSpill;
    };

    std::vector<Record> records_;
    std::vector<Meta> meta_;
    std::vector<std::array<Vector2, WorldShape::kMaxPoints>> spill_;
    std::vector<uint32_t> freeSpill_;
};

inline const char* ShapeStore::SetBox(uint32_t slot, Vector2 centre, Vector2 halfExtents, const Rotation& rotation) {
    Meta& m = meta_[slot];
    Record& r = records_[slot];
    BoxPlacement placed = PlaceBox(centre, halfExtents, rotation, r.points.data());
    m.kind = placed.hasArea ? WorldShape::Kind::Polygon : WorldShape::Kind::Empty;
    m.count = placed.hasArea ? 4 : 0;
    m.rectangle = placed.hasArea;
    m.axisAligned = placed.axisAligned;
    r.bounds = placed.bounds;
    return placed.problem;
}


}  // namespace af::physics
