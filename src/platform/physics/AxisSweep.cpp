#include "platform/physics/AxisSweep.h"

#include <algorithm>
#include <limits>

namespace af::physics {
namespace {

// The other axis takes over only once the colliders spread this much wider along it: switching costs
// a sort from scratch.
constexpr float kAxisSwitch = 1.25f;

}  // namespace

AxisSweep::Item AxisSweep::MakeItem(const Aabb& b, uint32_t index) const {
    return axis_ == 0 ? Item{b.min.x, b.max.x, b.min.y, b.max.y, index} : Item{b.min.y, b.max.y, b.min.x, b.max.x, index};
}

void AxisSweep::Build(const Input& in) {
    ChooseAxis(in);
    Order(in);
    if (groups_.size() < in.groupCount) groups_.resize(in.groupCount);
    for (auto& g : groups_) g.clear();
    for (const Item& item : sorted_) groups_[in.groups[item.index]].push_back(item);
}

// Along the axis where the colliders' centres spread widest, fewer of them overlap by chance.
void AxisSweep::ChooseAxis(const Input& in) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float lo[2] = {kInf, kInf}, hi[2] = {-kInf, -kInf};
    for (size_t i = 0; i < in.bounds.size(); ++i) {
        if (in.skip[i]) continue;
        const Aabb& b = in.bounds[i];
        const float cx = b.min.x + b.max.x, cy = b.min.y + b.max.y;
        lo[0] = std::min(lo[0], cx);
        hi[0] = std::max(hi[0], cx);
        lo[1] = std::min(lo[1], cy);
        hi[1] = std::max(hi[1], cy);
    }
    if (lo[0] > hi[0]) return;  // nothing takes part
    const int other = 1 - axis_;
    if (hi[other] - lo[other] <= kAxisSwitch * (hi[axis_] - lo[axis_])) return;
    axis_ = other;
    for (uint32_t s : order_) ordered_[s] = 0;
    order_.clear();
}

void AxisSweep::Order(const Input& in) {
    if (stamp_.size() < in.slotCount) {
        stamp_.resize(in.slotCount, 0);
        indexOf_.resize(in.slotCount, 0);
        ordered_.resize(in.slotCount, 0);
    }
    ++step_;
    const size_t n = in.slots.size();
    for (size_t i = 0; i < n; ++i)
        if (!in.skip[i]) {
            stamp_[in.slots[i]] = step_;
            indexOf_[in.slots[i]] = static_cast<uint32_t>(i);
        }
    // Last step's colliders that still take part, in last step's order, then those new to the sweep.
    sorted_.clear();
    for (uint32_t s : order_) {
        if (stamp_[s] == step_) sorted_.push_back(MakeItem(in.bounds[indexOf_[s]], indexOf_[s]));
        else ordered_[s] = 0;
    }
    newcomers_.clear();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t s = in.slots[i];
        if (in.skip[i] || ordered_[s]) continue;
        ordered_[s] = 1;
        newcomers_.push_back(MakeItem(in.bounds[i], static_cast<uint32_t>(i)));
    }
    auto byLo = [](const Item& a, const Item& b) { return a.lo < b.lo; };
    // Nearly sorted: insertion sort, unless the colliders passed each other so often that it would
    // take longer than sorting afresh (about n log n moves).
    size_t budget = 64;
    for (size_t m = sorted_.size(); m > 1; m >>= 1) budget += sorted_.size();
    size_t moves = 0;
    for (size_t p = 1; p < sorted_.size() && moves <= budget; ++p) {
        const Item x = sorted_[p];
        size_t q = p;
        for (; q > 0 && sorted_[q - 1].lo > x.lo; --q) sorted_[q] = sorted_[q - 1];
        sorted_[q] = x;
        moves += p - q;
    }
    if (moves > budget) std::sort(sorted_.begin(), sorted_.end(), byLo);
    if (!newcomers_.empty()) {
        std::sort(newcomers_.begin(), newcomers_.end(), byLo);
        merged_.resize(sorted_.size() + newcomers_.size());
        std::merge(sorted_.begin(), sorted_.end(), newcomers_.begin(), newcomers_.end(), merged_.begin(), byLo);
        sorted_.swap(merged_);
    }
    order_.resize(sorted_.size());
    for (size_t k = 0; k < sorted_.size(); ++k) order_[k] = in.slots[sorted_[k].index];
}

}  // namespace af::physics
