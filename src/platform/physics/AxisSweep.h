#pragma once
// Broad phase of the trigger world's small colliders: sort and sweep along one axis, per group.
//
// Colliders come in groups (in the trigger world, those sharing a layer filter and being moving or
// not). Each group is kept sorted by the low edge of its bounds along the sweep axis, and only pairs of
// groups that may meet are swept against each other, so a crowd of bullets that ignore each other is
// never compared with itself, only with the few kinds it does meet.
//
// The order of the last step is kept: colliders move a little from one step to the next, so sorting
// again is an insertion sort over nearly sorted data plus a merge of the newcomers, linear in practice.
// The axis is the one along which the colliders are spread widest (switched with some hysteresis, so a
// crowd near square does not re-sort from scratch every step).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/Aabb.h"

namespace af::physics {

class AxisSweep {
public:
    // One step's colliders: item i sits in slot slots[i] (distinct, below slotCount) with bounds[i],
    // belongs to group groups[i] (below groupCount), and takes part unless skip[i].
    struct Input {
        std::span<const uint32_t> slots;
        std::span<const Aabb> bounds;
        std::span<const uint32_t> groups;
        std::span<const uint8_t> skip;
        uint32_t slotCount = 0;
        uint32_t groupCount = 0;
    };
    void Build(const Input& in);

    // Calls f(i, j) once for every pair of items (i != j, in no particular order) whose bounds overlap
    // strictly and whose groups `meet(groupA, groupB)` takes (asked once per pair of groups, a group
    // with itself included).
    template <class Meet, class F>
    void ForEachOverlappingPair(Meet&& meet, F&& f) const;

    int axis() const { return axis_; }

private:
    struct Item {
        float lo, hi;            // along the sweep axis
        float crossLo, crossHi;  // along the other
        uint32_t index;
    };
    static bool CrossOverlaps(const Item& a, const Item& b) { return (a.crossLo < b.crossHi) & (b.crossLo < a.crossHi); }
    Item MakeItem(const Aabb& b, uint32_t index) const;
    void ChooseAxis(const Input& in);
    void Order(const Input& in);
    template <class F>
    static void SweepOne(const std::vector<Item>& list, F& f);
    template <class F>
    static void SweepTwo(const std::vector<Item>& a, const std::vector<Item>& b, F& f);

    int axis_ = 0;  // 0: x, 1: y
    std::vector<uint32_t> order_;       // slots in last step's order along the axis
    std::vector<uint8_t> ordered_;      // by slot: whether it is in order_
    std::vector<uint32_t> stamp_;       // by slot: the step in which it last took part
    std::vector<uint32_t> indexOf_;     // by slot: its item index in that step
    uint32_t step_ = 0;
    std::vector<Item> sorted_, newcomers_, merged_;
    std::vector<std::vector<Item>> groups_;  // this step's items per group, each in axis order
};

template <class F>
void AxisSweep::SweepOne(const std::vector<Item>& list, F& f) {
    const size_t n = list.size();
    for (size_t p = 0; p < n; ++p) {
        const Item& a = list[p];
        for (size_t q = p + 1; q < n && list[q].lo < a.hi; ++q)
            if (CrossOverlaps(a, list[q])) f(a.index, list[q].index);
    }
}

// Both lists in axis order, walked as one merged list (a's item first on a tie): each item is compared
// with the other list's items that start at or after it and before its high edge. A pair that overlaps
// along the axis is so found once, from whichever of the two starts first.
template <class F>
void AxisSweep::SweepTwo(const std::vector<Item>& a, const std::vector<Item>& b, F& f) {
    size_t i = 0, j = 0;
    const size_t na = a.size(), nb = b.size();
    while (i < na && j < nb) {
        if (a[i].lo <= b[j].lo) {
            const Item& x = a[i++];
            for (size_t k = j; k < nb && b[k].lo < x.hi; ++k)
                if (CrossOverlaps(x, b[k])) f(x.index, b[k].index);
        } else {
            const Item& y = b[j++];
            for (size_t k = i; k < na && a[k].lo < y.hi; ++k)
                if (CrossOverlaps(y, a[k])) f(y.index, a[k].index);
        }
    }
}

template <class Meet, class F>
void AxisSweep::ForEachOverlappingPair(Meet&& meet, F&& f) const {
    const size_t n = groups_.size();
    for (size_t g = 0; g < n; ++g) {
        if (groups_[g].empty()) continue;
        if (meet(static_cast<uint32_t>(g), static_cast<uint32_t>(g))) SweepOne(groups_[g], f);
        for (size_t h = g + 1; h < n; ++h)
            if (!groups_[h].empty() && meet(static_cast<uint32_t>(g), static_cast<uint32_t>(h))) SweepTwo(groups_[g], groups_[h], f);
    }
}

}  // namespace af::physics
