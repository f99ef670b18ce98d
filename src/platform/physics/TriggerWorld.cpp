#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/physics/ShapeOverlap.h"

namespace af::physics {
namespace {

// A collider this many times the median size would be compared with much of the sweep: it is tested
// against everyone in one branch-free pass instead. The limit only sets the speed of the search,
// never its result.
constexpr float kLargePerMedianSize = 16.0f;
constexpr float kMinLargeSize = 0.8f;
constexpr float kMaxLargeSize = 1024.0f;
// Grid cells about three times the median collider size keep most colliders in one or two cells
// while a cell still holds only a few of them (measured on the crowded-wave benchmark).
constexpr float kCellPerMedianSize = 3.0f;
constexpr float kMinCellSize = 0.05f;
constexpr float kMaxCellSize = 64.0f;
// Past this many proxies in groups that meet their own kind, the grid finds the pairs (measured on
// the crowded-wave benchmark, where the sweep took twice the grid's time at 4000).
constexpr uint32_t kGridCrowd = 1024;
// The median is taken over at most this many colliders, picked at an even stride: a few dozen
// samples place it as well as hundreds, at a fraction of the selection's cost in every step.
constexpr size_t kSizeSamples = 64;
constexpr uint32_t kStepsPerMedian = 8;
// Past this many groups (a program trying ever new layer masks), the table is rebuilt from the live
// proxies, so groups nobody is in no longer cost a look in every step.
constexpr size_t kMaxGroups = 64;

uint64_t PairKey(uint32_t lowSlot, uint32_t highSlot) {
    return (static_cast<uint64_t>(lowSlot) << 32) | highSlot;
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
        takesPart_.push_back(0);
        shapes_.AddSlot();
        rotations_.emplace_back();
    }
    Slot& s = slots_[index];
    s.user = user;
    s.serial = nextSerial_++;
    s.state = SlotState::Live;
    s.enabled = true;
    s.dynamic = dynamic;
    s.category = 1;
    s.mask = ~0u;
    s.reportedMalformed = false;
    Regroup(s);
    shapes_.Clear(index);
    NoteTakesPart(index);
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

void TriggerWorld::NoteProblem(Slot& slot, const char* problem) {
    if (problem && !slot.reportedMalformed)
        Debug::Log(std::string("Trigger collider given a malformed shape (") + problem +
                   "); it overlaps nothing until it gets a valid one");
    slot.reportedMalformed = problem != nullptr;
}

void TriggerWorld::SetBox(ProxyId id, Vector2 centre, Vector2 halfExtents, float rotationDegrees) {
    Slot* s = Find(id);
    if (!s) return;
    Rotation& rotation = rotations_[id.index];
    rotation.Set(rotationDegrees);
    const char* problem = shapes_.SetBox(id.index, centre, halfExtents, rotation);
    if (problem || s->reportedMalformed) NoteProblem(*s, problem);  // every step for every moving box
    NoteTakesPart(id.index);
}

void TriggerWorld::SetShape(ProxyId id, const WorldShape& shape) {
    if (Slot* s = Find(id)) {
        NoteProblem(*s, shapes_.Set(id.index, shape));
        NoteTakesPart(id.index);
    }
}

void TriggerWorld::SetEnabled(ProxyId id, bool enabled) {
    if (Slot* s = Find(id)) {
        s->enabled = enabled;
        NoteTakesPart(id.index);
    }
}

void TriggerWorld::SetDynamic(ProxyId id, bool dynamic) {
    Slot* s = Find(id);
    if (!s || s->dynamic == dynamic) return;
    s->dynamic = dynamic;
    Regroup(*s);
}

void TriggerWorld::SetFilter(ProxyId id, uint32_t category, uint32_t mask) {
    Slot* s = Find(id);
    if (!s || (s->category == category && s->mask == mask)) return;
    s->category = category;
    s->mask = mask;
    Regroup(*s);
}

void TriggerWorld::Regroup(Slot& slot) {
    auto find = [this](const Slot& s) {
        for (uint32_t g = 0; g < groups_.size(); ++g)
            if (groups_[g].category == s.category && groups_[g].mask == s.mask && groups_[g].dynamic == s.dynamic) return g;
        groups_.push_back({s.category, s.mask, s.dynamic});
        return static_cast<uint32_t>(groups_.size() - 1);
    };
    if (groups_.size() >= kMaxGroups) {
        groups_.clear();
        for (Slot& other : slots_)
            if (other.state == SlotState::Live && &other != &slot) other.group = find(other);
    }
    slot.group = find(slot);
}

void TriggerWorld::Destroy(ProxyId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->state = SlotState::Dying;
    takesPart_[id.index] = 0;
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
    const bool grid = CrowdMeetsItself();
    if (grid) {
        BuildGrid();
        FindGridPairs();
    } else {
        Sweep();
        FindSweptPairs();
    }
    AddLargePairs();
    DiffWithPrevious();
    Emit(out);
    previous_.swap(current_);
    ReleaseDying();
    stats_.activeProxies = static_cast<uint32_t>(active_.size());
    stats_.largeProxies = static_cast<uint32_t>(large_.size());
    stats_.overlappingPairs = static_cast<uint32_t>(previous_.size());
    stats_.groups = static_cast<uint32_t>(groups_.size());
    stats_.sweepAxis = static_cast<uint32_t>(sweep_.axis());
    stats_.grid = grid;
}

void TriggerWorld::CollectActive() {
    const uint32_t slots = static_cast<uint32_t>(slots_.size());
    active_.resize(slots);
    bounds_.resize(slots);
    dynamic_.resize(slots);
    filters_.resize(slots);
    groupOf_.resize(slots);
    groupSize_.assign(groups_.size(), 0);
    uint32_t n = 0;
    for (uint32_t s = 0; s < slots; ++s) {
        if (!takesPart_[s]) continue;
        const Slot& slot = slots_[s];
        active_[n] = s;
        bounds_[n] = shapes_.Bounds(s);
        dynamic_[n] = slot.dynamic ? 1 : 0;
        filters_[n] = {slot.category, slot.mask};
        groupOf_[n] = slot.group;
        ++groupSize_[slot.group];
        ++n;
    }
    active_.resize(n);
    bounds_.resize(n);
    dynamic_.resize(n);
    filters_.resize(n);
    groupOf_.resize(n);
}

// The sweep compares a proxy with every one of its own kind that overlaps it along the axis, which in
// a dense crowd meeting itself is many; the grid compares neighbours only.
bool TriggerWorld::CrowdMeetsItself() const {
    uint32_t crowd = 0;
    for (uint32_t g = 0; g < groupSize_.size(); ++g)
        if (groupSize_[g] && GroupsMeet(g, g)) crowd += groupSize_[g];
    return crowd > kGridCrowd;
}

// Taken afresh every few steps: a crowd's sizes change slowly, and the median only sets the speed of
// the search, never its result.
float TriggerWorld::MedianSize() {
    if (active_.empty()) return 0;
    if (stepsOnMedian_++ % kStepsPerMedian != 0) return median_;
    sizes_.clear();
    const size_t stride = active_.size() / kSizeSamples + 1;
    for (size_t i = 0; i < bounds_.size(); i += stride)
        sizes_.push_back(std::max(bounds_[i].Width(), bounds_[i].Height()));
    auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    median_ = *middle;
    return median_;
}

void TriggerWorld::Sweep() {
    const uint32_t count = static_cast<uint32_t>(active_.size());
    const float largeSize = std::clamp(MedianSize() * kLargePerMedianSize, kMinLargeSize, kMaxLargeSize);
    isLarge_.resize(count);
    large_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const bool large = std::max(bounds_[i].Width(), bounds_[i].Height()) > largeSize;
        isLarge_[i] = large;
        if (large) large_.push_back(i);
    }
    sweep_.Build({active_, bounds_, groupOf_, isLarge_, static_cast<uint32_t>(slots_.size()),
                  static_cast<uint32_t>(groups_.size())});
}

void TriggerWorld::FindSweptPairs() {
    current_.clear();
    sweep_.ForEachOverlappingPair([this](uint32_t g, uint32_t h) { return GroupsMeet(g, h); },
                                  [this](uint32_t i, uint32_t j) {
                                      if (j < i) std::swap(i, j);
                                      if (Overlaps(shapes_.View(active_[i]), shapes_.View(active_[j])))
                                          current_.push_back(PairKey(active_[i], active_[j]));
                                  });
    std::sort(current_.begin(), current_.end());  // a few hundred keys from the sweep
}

void TriggerWorld::BuildGrid() {
    grid_.SetCellSize(std::clamp(MedianSize() * kCellPerMedianSize, kMinCellSize, kMaxCellSize));
    const uint32_t count = static_cast<uint32_t>(active_.size());
    rects_.resize(count);
    isLarge_.resize(count);
    small_.resize(count);
    large_.clear();
    uint32_t smallCount = 0;
    size_t entries = 0;
    CellGrid::Rect range{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (uint32_t i = 0; i < count; ++i) {
        const CellGrid::Rect r = grid_.CellsOf(bounds_[i]);
        rects_[i] = r;
        // Wider than the grid takes (the culling area, long beams): tested against everyone.
        const bool large = !CellGrid::Fits(r) || i >= CellGrid::kMaxItems;
        isLarge_[i] = large;
        if (large) {
            large_.push_back(i);
            continue;
        }
        small_[smallCount++] = i;
        entries += static_cast<size_t>(r.x1 - r.x0 + 1) * static_cast<size_t>(r.y1 - r.y0 + 1);
        range = {std::min(range.x0, r.x0), std::min(range.y0, r.y0), std::max(range.x1, r.x1), std::max(range.y1, r.y1)};
    }
    small_.resize(smallCount);
    if (smallCount == 0) range = {0, 0, 0, 0};
    grid_.Build(small_, rects_, bounds_, range, entries);
}

void TriggerWorld::FindGridPairs() {
    current_.clear();
    grid_.ForEachOverlappingPair([this](uint32_t i, uint32_t j) { return GroupsMeet(groupOf_[i], groupOf_[j]); },
                                 [this](uint32_t i, uint32_t j) {
                                     if (Overlaps(shapes_.View(active_[i]), shapes_.View(active_[j])))
                                         current_.push_back(PairKey(active_[i], active_[j]));
                                 });
    std::sort(current_.begin(), current_.end());
}

// Large colliders against everyone; a pair of two large ones is taken by the earlier one.
// Walking everyone in slot order makes each large collider's pairs an ordered run, merged in.
void TriggerWorld::AddLargePairs() {
    for (uint32_t i : large_) {
        const size_t runStart = current_.size();
        CollectLargePairs(i);
        if (merged_.capacity() < current_.size()) merged_.reserve(2 * current_.size());
        merged_.resize(current_.size());
        auto middle = current_.begin() + static_cast<std::ptrdiff_t>(runStart);
        std::merge(current_.begin(), middle, middle, current_.end(), merged_.begin());
        current_.swap(merged_);
    }
}

// One large collider against every other active one, appending its pairs in slot order. Half
// the colliders may lie inside the culling area and half outside in no order, so the tests are
// combined without branches and every key is written, kept or not; only colliders across its
// edge (or any, for a large shape that is not an axis-aligned box) take the shape test.
void TriggerWorld::CollectLargePairs(uint32_t i) {
    const uint32_t count = static_cast<uint32_t>(active_.size());
    const ShapeView big = shapes_.View(active_[i]);
    const Aabb box = bounds_[i];
    const bool dynamic = dynamic_[i] != 0;
    const uint32_t category = filters_[i].category, mask = filters_[i].mask;
    const uint32_t slot = active_[i];
    const size_t start = current_.size();
    // The key buffers trade places every step, so each is given room to spare when it grows.
    if (current_.capacity() < start + count) current_.reserve(2 * (start + count));
    current_.resize(start + count);
    uint64_t* out = current_.data() + start;
    size_t kept = 0;
    for (uint32_t j = 0; j < count; ++j) {
        const Aabb& other = bounds_[j];
        const bool taken = j == i || (isLarge_[j] & (j < i));  // itself, or a large pair already found
        const bool touches = box.OverlapsBranchless(other);
        const bool contained = box.Contains(other);
        const bool meets = ((category & filters_[j].mask) != 0) & ((filters_[j].category & mask) != 0);
        const bool candidate = (dynamic | (dynamic_[j] != 0)) & meets & touches & !taken;
        const bool inside = big.axisAligned & contained;
        bool hit = candidate & inside;
        if (candidate & !inside) hit = Overlaps(big, shapes_.View(active_[j]));
        out[kept] = i < j ? PairKey(slot, active_[j]) : PairKey(active_[j], slot);
        kept += hit;
    }
    current_.resize(start + kept);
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
        shapes_.Clear(s);
        freeSlots_.push_back(s);
    }
    dying_.clear();
}

}  // namespace af::physics
