#pragma once
// Uniform grid over the small colliders of one step, rebuilt from scratch each step.
//
// Buckets form a table of 2^a x 2^b cells laid over the colliders' cell range and wrapped
// around at its edges. When the range fits the table (the normal case: everything near the
// play area) every bucket holds exactly one cell. When colliders are spread wider than the
// table may grow, far cells fold onto the same buckets; entries carry their cell, so that costs
// comparisons, not correctness. All storage is kept between builds.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/Aabb.h"

namespace af::physics {

class CellGrid {
public:
    struct Rect {
        int32_t x0, y0, x1, y1;  // inclusive cell range
    };
    // An item may span at most this many cells along each axis; wider ones belong elsewhere.
    static constexpr int32_t kMaxSpan = 8;
    // Items are numbered below this.
    static constexpr uint32_t kMaxItems = 1u << 26;

    void SetCellSize(float cellSize);  // > 0
    float CellSize() const { return cellSize_; }
    Rect CellsOf(const Aabb& bounds) const {
        return {Cell(bounds.min.x), Cell(bounds.min.y), Cell(bounds.max.x), Cell(bounds.max.y)};
    }
    static bool Fits(const Rect& r) { return r.x1 - r.x0 < kMaxSpan && r.y1 - r.y0 < kMaxSpan; }

    // Fills the grid with `items` (each Fits), item i covering rects[i] with bounds[i]; `range`
    // covers every item's rect and `entries` is the sum of their cell counts. The bounds must
    // stay valid while pairs are walked.
    void Build(std::span<const uint32_t> items, std::span<const Rect> rects, std::span<const Aabb> bounds,
               const Rect& range, size_t entries);

    // Calls f(low, high) once for every pair of items whose bounds overlap and that `accept`
    // takes (asked first: it is cheaper than the bounds). A pair sharing several cells is
    // reported only from the cell holding the low corner of the intersection of their cell
    // ranges, which both ranges contain.
    template <class Accept, class F>
    void ForEachOverlappingPair(Accept&& accept, F&& f) const;

private:
    // Far-away coordinates are pinned to the edge of the integer range: colliders out there
    // share border cells, which costs time, not correctness, since candidates are checked by
    // bounds. Floor is by truncation and correction: std::floor is a library call on the
    // baseline x86-64 target, and this runs four times per collider per step.
    int32_t Cell(float v) const {
        constexpr float kLimit = 1.0e9f;
        float c = v * inverseCellSize_;
        c = c < -kLimit ? -kLimit : (c > kLimit ? kLimit : c);
        const int32_t i = static_cast<int32_t>(c);
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }

    // An entry is its cell plus the item and the cell's offset inside the item's range, packed
    // so that sorting the entries moves little memory.
    struct Entry {
        uint32_t cell;    // low 16 bits of x and of y: distinct for cells closer than 65536
        uint32_t packed;  // item << 6 | dy << 3 | dx
    };
    static uint32_t Pack(uint32_t item, int32_t dx, int32_t dy) {
        return item << 6 | static_cast<uint32_t>(dy) << 3 | static_cast<uint32_t>(dx);
    }
    static uint32_t CellKey(int32_t cx, int32_t cy) {
        return static_cast<uint32_t>(cx) << 16 | (static_cast<uint32_t>(cy) & 0xffffu);
    }
    uint32_t Bucket(int32_t cx, int32_t cy) const {
        return (static_cast<uint32_t>(cy - originY_) & maskY_) << shiftY_ | (static_cast<uint32_t>(cx - originX_) & maskX_);
    }
    void ChooseTable(const Rect& range, size_t entries);

    float cellSize_ = 1;
    float inverseCellSize_ = 1;
    int32_t originX_ = 0, originY_ = 0;
    uint32_t maskX_ = 0, maskY_ = 0, shiftY_ = 0;
    std::span<const Aabb> bounds_;
    std::vector<Entry> unsorted_;
    std::vector<uint32_t> unsortedBucket_;
    // Per bucket, the number of entries it holds while they are counted, then for crowded buckets
    // (two entries or more) the flag below plus where the next of its entries goes. Zero again
    // after every build, so a build touches only the buckets its entries fall in, never the whole
    // table: the table has several buckets per entry and most of them stay empty.
    std::vector<uint32_t> bucketFill_;
    static constexpr uint32_t kCrowded = 1u << 31;
    std::vector<uint32_t> crowded_;       // scratch: crowded buckets, in the order they became crowded
    std::vector<uint32_t> crowdedStart_;  // crowded bucket i holds entries_[crowdedStart_[i], crowdedStart_[i+1])
    std::vector<Entry> entries_;          // the crowded buckets' entries; one spare slot at the end
};

template <class Accept, class F>
void CellGrid::ForEachOverlappingPair(Accept&& accept, F&& f) const {
    for (size_t i = 0; i + 1 < crowdedStart_.size(); ++i) {
        const uint32_t end = crowdedStart_[i + 1];
        for (uint32_t p = crowdedStart_[i]; p + 1 < end; ++p) {
            const Entry e = entries_[p];
            for (uint32_t q = p + 1; q < end; ++q) {
                const Entry o = entries_[q];
                if (o.cell != e.cell) continue;  // folded onto this bucket from far away
                // Two entries of one cell: it is the low corner of the intersection of the
                // items' ranges exactly when, along each axis, one of them starts in it.
                if (((e.packed & 7) && (o.packed & 7)) || ((e.packed & 070) && (o.packed & 070))) continue;
                const uint32_t ia = e.packed >> 6, ib = o.packed >> 6;
                if (!accept(ia, ib) || !bounds_[ia].Overlaps(bounds_[ib])) continue;
                if (ia < ib) f(ia, ib);
                else f(ib, ia);
            }
        }
    }
}

}  // namespace af::physics
