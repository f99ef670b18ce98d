#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/physics/ShapeOverlap.h"

namespace af::physics {
namespace {

// Cells about twice the median collider size keep most colliders in one to four cells.
constexpr float kCellPerMedianSize = 2.0f;
constexpr float kMinCellSize = 0.05f;
constexpr float kMaxCellSize = 64.0f;
// The median is taken over at most this many colliders, picked at an even stride.
constexpr size_t kSizeSamples = 512;
// A collider covering more cells than this is tested against everyone by bounds instead.
constexpr uint64_t kMaxGridCells = 64;

uint64_t PairKey(uint32_t lowSlot, uint32_t highSlot) {
    return (static_cast<uint64_t>(lowSlot) << 32) | highSlot;
}

uint64_t CellCount(const CellGrid::Rect& r) {
    return static_cast<uint64_t>(static_cast<int64_t>(r.x1) - r.x0 + 1) *
           static_cast<uint64_t>(static_cast<int64_t>(r.y1) - r.y0 + 1);
}

void InsertionSort(std::vector<uint32_t>& v) {
    for (size_t i = 1; i < v.size(); ++i) {
        uint32_t x = v[i];
        size_t k = i;
        for (; k > 0 && v[k - 1] > x; --k) v[k] = v[k - 1];
        v[k] = x;
    }
}

}  // namespace

ProxyId TriggerWorld::Create(void* user, bool dynamic) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        shapes_.emplace_back();
    }
    Slot& s = slots_[index];
    s.user = user;
    s.serial = nextSerial_++;
    s.state = SlotState::Live;
    s.enabled = true;
    s.dynamic = dynamic;
    s.reportedMalformed = false;
    shapes_[index] = WorldShape{};
    ++liveCount_;
    return {index, s.generation};
}

TriggerWorld::Slot* TriggerWorld::Find(ProxyId id) {
    return const_cast<Slot*>(static_cast<const TriggerWorld*>(this)->Find(id));
}

const TriggerWorld::Slot* TriggerWorld::Find(ProxyId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.state == SlotState::Live && s.generation == id.generation ? &s : nullptr;
}

void TriggerWorld::SetShape(ProxyId id, const WorldShape& shape) {
    Slot* s = Find(id);
    if (!s) return;
    if (shape.problem && !s->reportedMalformed)
        Debug::Log(std::string("Trigger collider given a malformed shape (") + shape.problem +
                   "); it overlaps nothing until it gets a valid one");
    s->reportedMalformed = shape.problem != nullptr;
    // Only the corners in use are copied: most colliders are boxes.
    WorldShape& dst = shapes_[id.index];
    dst.kind = shape.kind;
    dst.count = shape.count;
    dst.problem = shape.problem;
    dst.centre = shape.centre;
    dst.radius = shape.radius;
    dst.bounds = shape.bounds;
    std::copy_n(shape.points.begin(), shape.count, dst.points.begin());
}

void TriggerWorld::SetEnabled(ProxyId id, bool enabled) {
    if (Slot* s = Find(id)) s->enabled = enabled;
}

void TriggerWorld::SetDynamic(ProxyId id, bool dynamic) {
    if (Slot* s = Find(id)) s->dynamic = dynamic;
}

void TriggerWorld::Destroy(ProxyId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->state = SlotState::Dying;
    ++s->generation;
    dying_.push_back(id.index);
    --liveCount_;
}

bool TriggerWorld::IsValid(ProxyId id) const { return Find(id) != nullptr; }

void* TriggerWorld::User(ProxyId id) const {
    const Slot* s = Find(id);
    return s ? s->user : nullptr;
}

bool TriggerWorld::Present(uint32_t slot) const {
    return slots_[slot].state == SlotState::Live && slots_[slot].enabled;
}

void TriggerWorld::Step(std::vector<TriggerEvent>& out) {
    CollectActive();
    ChooseCellSize();
    BuildGrid();
    FindPairs();
    DiffWithPrevious();
    Emit(out);
    previous_.swap(current_);
    ReleaseDying();
    stats_.activeProxies = static_cast<uint32_t>(active_.size());
    stats_.largeProxies = static_cast<uint32_t>(large_.size());
    stats_.overlappingPairs = static_cast<uint32_t>(previous_.size());
    stats_.cellSize = grid_.CellSize();
}

void TriggerWorld::CollectActive() {
    active_.clear();
    bounds_.clear();
    dynamic_.clear();
    for (uint32_t s = 0; s < slots_.size(); ++s) {
        if (!Present(s) || shapes_[s].IsEmpty()) continue;
        active_.push_back(s);
        bounds_.push_back(shapes_[s].bounds);
        dynamic_.push_back(slots_[s].dynamic ? 1 : 0);
    }
}

void TriggerWorld::ChooseCellSize() {
    if (active_.empty()) return;
    sizes_.clear();
    const size_t stride = active_.size() / kSizeSamples + 1;
    for (size_t i = 0; i < bounds_.size(); i += stride)
        sizes_.push_back(std::max(bounds_[i].Width(), bounds_[i].Height()));
    auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    grid_.SetCellSize(std::clamp(*middle * kCellPerMedianSize, kMinCellSize, kMaxCellSize));
}

void TriggerWorld::BuildGrid() {
    rects_.resize(active_.size());
    small_.clear();
    large_.clear();
    for (uint32_t i = 0; i < active_.size(); ++i) {
        rects_[i] = grid_.CellsOf(bounds_[i]);
        (CellCount(rects_[i]) > kMaxGridCells ? large_ : small_).push_back(i);
    }
    grid_.Build(small_, rects_);
}

bool TriggerWorld::Meet(uint32_t i, uint32_t j) const {
    return (dynamic_[i] | dynamic_[j]) && bounds_[i].Overlaps(bounds_[j]) &&
           Overlaps(shapes_[active_[i]], shapes_[active_[j]]);
}

void TriggerWorld::FindPairs() {
    current_.clear();
    for (uint32_t i = 0; i < active_.size(); ++i) CollectPairsOf(i);
}

// Gathers the partners after `i` in active order. Since active order is slot order, appending
// each run keeps current_ sorted by pair key without a sort of the whole set.
void TriggerWorld::CollectPairsOf(uint32_t i) {
    run_.clear();
    const uint32_t count = static_cast<uint32_t>(active_.size());
    if (CellCount(rects_[i]) > kMaxGridCells) {
        for (uint32_t j = i + 1; j < count; ++j)
            if (Meet(i, j)) run_.push_back(j);
    } else {
        grid_.ForEachNeighbourAfter(i, [&](uint32_t j) {
            if (Meet(i, j)) run_.push_back(j);
        });
        for (uint32_t j : large_)
            if (j > i && Meet(i, j)) run_.push_back(j);
        InsertionSort(run_);  // runs hold a handful of partners
    }
    for (uint32_t j : run_) current_.push_back(PairKey(active_[i], active_[j]));
}

void TriggerWorld::DiffWithPrevious() {
    leaves_.clear();
    enters_.clear();
    auto pending = [&](uint64_t key) {
        uint32_t s0 = static_cast<uint32_t>(key >> 32), s1 = static_cast<uint32_t>(key);
        if (slots_[s1].serial < slots_[s0].serial) std::swap(s0, s1);
        return PendingEvent{slots_[s0].serial, slots_[s1].serial, slots_[s0].user, slots_[s1].user};
    };
    size_t p = 0, c = 0;
    while (p < previous_.size() || c < current_.size()) {
        if (c == current_.size() || (p < previous_.size() && previous_[p] < current_[c])) {
            uint64_t key = previous_[p++];
            if (Present(static_cast<uint32_t>(key >> 32)) || Present(static_cast<uint32_t>(key)))
                leaves_.push_back(pending(key));
        } else if (p == previous_.size() || current_[c] < previous_[p]) {
            enters_.push_back(pending(current_[c++]));
        } else {
            ++p;
            ++c;
        }
    }
}

void TriggerWorld::Emit(std::vector<TriggerEvent>& out) {
    auto byCreation = [](const PendingEvent& x, const PendingEvent& y) {
        return x.firstSerial != y.firstSerial ? x.firstSerial < y.firstSerial : x.secondSerial < y.secondSerial;
    };
    std::sort(leaves_.begin(), leaves_.end(), byCreation);
    std::sort(enters_.begin(), enters_.end(), byCreation);
    out.clear();
    for (const PendingEvent& e : leaves_) out.push_back({TriggerEvent::Leave, e.a, e.b});
    for (const PendingEvent& e : enters_) out.push_back({TriggerEvent::Enter, e.a, e.b});
}

void TriggerWorld::ReleaseDying() {
    for (uint32_t s : dying_) {
        slots_[s].state = SlotState::Free;
        slots_[s].user = nullptr;
        freeSlots_.push_back(s);
    }
    dying_.clear();
}

}  // namespace af::physics
