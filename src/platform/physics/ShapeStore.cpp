/*
 * Splits each slot's shape over two arrays sharing one index, with polygon corners in the record
 * or, past four, in a side table. A view points into this storage, so use it before an AddSlot or
 * Set that may move the arrays.
 */
#include "platform/physics/ShapeStore.h"

#include <algorithm>

namespace af::physics {

void ShapeStore::AddSlot() {
    records_.emplace_back();
    meta_.emplace_back();
}

void ShapeStore::Clear(uint32_t slot) {
    Meta& m = meta_[slot];
    // Handed back before the reset, which wipes the slot's only copy of the index.
    if (m.spill != kNoSpill) freeSpill_.push_back(m.spill);
    m = Meta{};
}

const char* ShapeStore::Set(uint32_t slot, const WorldShape& shape) {
    Meta& m = meta_[slot];
    Record& r = records_[slot];
    m.kind = shape.kind;
    m.count = shape.count;
    m.rectangle = shape.rectangle;
    m.axisAligned = shape.axisAligned;
    m.radius = shape.radius;
    r.bounds = shape.bounds;
    if (shape.kind == WorldShape::Kind::Circle) {
        r.points[0] = shape.centre;
    } else if (shape.count <= kInline) {
        std::copy_n(shape.points.begin(), shape.count, r.points.begin());
    } else {
        // A slot going from 6 corners to 3, then 8, still owns its first entry and overwrites it.
        if (m.spill == kNoSpill) {
            if (freeSpill_.empty()) {
                m.spill = static_cast<uint32_t>(spill_.size());
                spill_.emplace_back();
            } else {
                m.spill = freeSpill_.back();
                freeSpill_.pop_back();
            }
        }
        std::copy_n(shape.points.begin(), shape.count, spill_[m.spill].begin());
    }
    return shape.problem;
}

ShapeView ShapeStore::View(uint32_t slot) const {
    const Meta& m = meta_[slot];
    const Record& r = records_[slot];
    ShapeView v;
    v.kind = m.kind;
    v.count = m.count;
    v.rectangle = m.rectangle;
    v.axisAligned = m.axisAligned;
    v.bounds = r.bounds;
    if (m.kind == WorldShape::Kind::Circle) {
        v.centre = r.points[0];
        v.radius = m.radius;
    } else {
        // Count decides, since a spill entry may hold an earlier shape's corners.
        v.points = m.count <= kInline ? r.points.data() : spill_[m.spill].data();
    }
    return v;
}

}  // namespace af::physics
