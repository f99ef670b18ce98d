#pragma once
// Uniform grid over the small colliders of one step, rebuilt from scratch each step. Cells are
// hashed into a bucket table sized from the number of entries, so colliders spread over any
// distance cost no memory for the empty space between them. All storage is kept between builds.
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

    // Starts a build with the given cell size (> 0).
    void SetCellSize(float cellSize);
    float CellSize() const { return cellSize_; }
    Rect CellsOf(const Aabb& bounds) const;

    // Fills the grid with `items`, each covering rects[item].
    void Build(std::span<const uint32_t> items, std::span<const Rect> rects);

    // Calls f(other) once for every item other > item sharing at least one cell with `item`.
    // A pair sharing several cells is reported only from the cell holding the low corner of
    // their cell ranges' intersection, which both ranges contain.
    template <class F>
    void ForEachNeighbourAfter(uint32_t item, F&& f) const;

private:
    struct Entry {
        uint32_t item;
        int32_t cx, cy;
    };
    uint32_t Bucket(int32_t cx, int32_t cy) const {
        uint32_t h = static_cast<uint32_t>(cx) * 0x8da6b343u ^ static_cast<uint32_t>(cy) * 0xd8163841u;
        return (h * 0x9e3779b1u) >> shift_;
    }

    float cellSize_ = 1;
    float inverseCellSize_ = 1;
    uint32_t shift_ = 28;
    std::span<const Rect> rects_;
    std::vector<uint32_t> bucketStart_;  // bucket b holds entries_[bucketStart_[b], bucketStart_[b+1])
    std::vector<Entry> entries_;
};

template <class F>
void CellGrid::ForEachNeighbourAfter(uint32_t item, F&& f) const {
    const Rect& r = rects_[item];
    for (int32_t cy = r.y0; cy <= r.y1; ++cy) {
        for (int32_t cx = r.x0; cx <= r.x1; ++cx) {
            uint32_t b = Bucket(cx, cy);
            for (uint32_t k = bucketStart_[b], end = bucketStart_[b + 1]; k < end; ++k) {
                const Entry& e = entries_[k];
                if (e.item <= item || e.cx != cx || e.cy != cy) continue;
                const Rect& o = rects_[e.item];
                if (cx != (r.x0 > o.x0 ? r.x0 : o.x0) || cy != (r.y0 > o.y0 ? r.y0 : o.y0)) continue;
                f(e.item);
            }
        }
    }
}

}  // namespace af::physics
