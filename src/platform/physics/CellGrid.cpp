#include "platform/physics/CellGrid.h"

#include <algorithm>

namespace af::physics {
namespace {

// The bucket table may have up to this many buckets per entry before it folds.
constexpr size_t kBucketsPerEntry = 4;
constexpr size_t kMinBuckets = 64;

uint32_t Log2Ceil(uint64_t v) {
    uint32_t bits = 0;
    while ((uint64_t{1} << bits) < v) ++bits;
    return bits;
}

}  // namespace

void CellGrid::SetCellSize(float cellSize) {
    cellSize_ = cellSize;
    inverseCellSize_ = 1.0f / cellSize;
}

// Sizes the table to the items' cell range, halving the longer side while it would exceed the
// bucket budget.
void CellGrid::ChooseTable(const Rect& range, size_t entries) {
    uint32_t bitsX = Log2Ceil(static_cast<uint64_t>(static_cast<int64_t>(range.x1) - range.x0 + 1));
    uint32_t bitsY = Log2Ceil(static_cast<uint64_t>(static_cast<int64_t>(range.y1) - range.y0 + 1));
    const uint32_t budget = Log2Ceil(std::max(kMinBuckets, kBucketsPerEntry * entries));
    while (bitsX + bitsY > budget) (bitsX >= bitsY ? bitsX : bitsY)--;
    originX_ = range.x0;
    originY_ = range.y0;
    maskX_ = (1u << bitsX) - 1;
    maskY_ = (1u << bitsY) - 1;
    shiftY_ = bitsX;
}

void CellGrid::Build(std::span<const uint32_t> items, std::span<const Rect> rects, std::span<const Aabb> bounds,
                     const Rect& range, size_t total) {
    bounds_ = bounds;
    ChooseTable(range, total);
    const size_t buckets = size_t{1} << (shiftY_ + Log2Ceil(uint64_t{maskY_} + 1));

    unsorted_.resize(total + 4);
    unsortedBucket_.resize(total + 4);
    size_t n = 0;
    // A lambda rather than a member, so that it is sure to be inlined in this loop.
    auto emit = [this](size_t at, uint32_t item, const Rect& r, int32_t dx, int32_t dy) {
        unsorted_[at] = {CellKey(r.x0 + dx, r.y0 + dy), Pack(item, dx, dy)};
        unsortedBucket_[at] = Bucket(r.x0 + dx, r.y0 + dy);
    };
    // Most items cover at most 2 x 2 cells; those write all four candidates and keep the ones that
    // exist, which spares a mispredicted loop per item.
    for (uint32_t item : items) {
        const Rect& r = rects[item];
        const int32_t w = r.x1 - r.x0, h = r.y1 - r.y0;
        if (w <= 1 && h <= 1) {
            emit(n, item, r, 0, 0);
            n += 1;
            emit(n, item, r, w, 0);
            n += w;
            emit(n, item, r, 0, h);
            n += h;
            emit(n, item, r, w, h);
            n += w & h;
            continue;
        }
        for (int32_t dy = 0; dy <= h; ++dy)
            for (int32_t dx = 0; dx <= w; ++dx) emit(n++, item, r, dx, dy);
    }

    // Only buckets with two entries or more can hold a pair, so only theirs are sorted out, by
    // bucket: count, hand each crowded bucket a range, then place the entries in their order. The
    // passes go over the entries, not the table, and are written without a branch per entry, since
    // whether an entry has company is unpredictable.
    if (bucketFill_.size() < buckets) bucketFill_.resize(buckets, 0);
    uint32_t* fill = bucketFill_.data();
    if (crowded_.size() < n) crowded_.resize(n);
    uint32_t* crowded = crowded_.data();
    size_t crowdedCount = 0;
    for (size_t k = 0; k < n; ++k) {
        const uint32_t b = unsortedBucket_[k];
        crowded[crowdedCount] = b;
        crowdedCount += ++fill[b] == 2;
    }
    crowdedStart_.resize(crowdedCount + 1);
    uint32_t running = 0;
    for (size_t i = 0; i < crowdedCount; ++i) {
        const uint32_t b = crowded[i];
        crowdedStart_[i] = running;
        running += fill[b];
        fill[b] = kCrowded | crowdedStart_[i];
    }
    crowdedStart_[crowdedCount] = running;
    // A lone entry is written to the spare slot past the crowded ones and left there.
    entries_.resize(size_t{running} + 1);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t b = unsortedBucket_[k];
        const uint32_t f = fill[b];
        const bool isCrowded = (f & kCrowded) != 0;
        entries_[isCrowded ? f & ~kCrowded : running] = unsorted_[k];
        fill[b] = f + isCrowded;
    }
    for (size_t k = 0; k < n; ++k) fill[unsortedBucket_[k]] = 0;
}

}  // namespace af::physics
