#include "platform/physics/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace af::physics {
namespace {

// Far-away coordinates are pinned to the edge of the integer range: colliders out there share
// border cells, which costs time, not correctness, since every candidate is checked by bounds.
constexpr float kCellLimit = 1.0e9f;

int32_t CellCoordinate(float v, float inverseCellSize) {
    return static_cast<int32_t>(std::floor(std::clamp(v * inverseCellSize, -kCellLimit, kCellLimit)));
}

}  // namespace

void CellGrid::SetCellSize(float cellSize) {
    cellSize_ = cellSize;
    inverseCellSize_ = 1.0f / cellSize;
}

CellGrid::Rect CellGrid::CellsOf(const Aabb& bounds) const {
    return {CellCoordinate(bounds.min.x, inverseCellSize_), CellCoordinate(bounds.min.y, inverseCellSize_),
            CellCoordinate(bounds.max.x, inverseCellSize_), CellCoordinate(bounds.max.y, inverseCellSize_)};
}

void CellGrid::Build(std::span<const uint32_t> items, std::span<const Rect> rects) {
    rects_ = rects;
    size_t total = 0;
    for (uint32_t item : items) {
        const Rect& r = rects[item];
        total += static_cast<size_t>(r.x1 - r.x0 + 1) * static_cast<size_t>(r.y1 - r.y0 + 1);
    }
    // About two buckets per entry keeps unrelated cells from sharing a bucket.
    uint32_t bits = 4;
    while (bits < 31 && (size_t{1} << bits) < 2 * total) ++bits;
    shift_ = 32 - bits;
    const size_t buckets = size_t{1} << bits;

    bucketStart_.assign(buckets + 1, 0);
    for (uint32_t item : items) {
        const Rect& r = rects[item];
        for (int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (int32_t cx = r.x0; cx <= r.x1; ++cx) ++bucketStart_[Bucket(cx, cy)];
    }
    // Running ends, then filling backwards leaves each bucket's start in place.
    uint32_t running = 0;
    for (size_t b = 0; b < buckets; ++b) {
        running += bucketStart_[b];
        bucketStart_[b] = running;
    }
    bucketStart_[buckets] = running;
    entries_.resize(total);
    for (uint32_t item : items) {
        const Rect& r = rects[item];
        for (int32_t cy = r.y0; cy <= r.y1; ++cy)
            for (int32_t cx = r.x0; cx <= r.x1; ++cx) entries_[--bucketStart_[Bucket(cx, cy)]] = {item, cx, cy};
    }
}

}  // namespace af::physics
