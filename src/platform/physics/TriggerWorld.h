#pragma once
// The trigger world: every collider of the game is a trigger, so physics here means finding
// which colliders overlap after each step and reporting the pairs that started or stopped.
//
// Rules of the search:
// - A pair counts only when at least one of its proxies is dynamic (its object has a rigid
//   body); two static colliders never meet.
// - A pair counts only when each proxy's category shares a bit with the other's mask (the
//   layer matrix); by default every proxy is in category 1 and meets every category. The
//   filter is tested before the shapes, so pairs of kinds that ignore each other cost a
//   bounds test and nothing more. Changing a filter so that a pair no longer meets ends it
//   at the next step (a Leave), like moving apart.
// - Only enabled, live proxies with a non-empty shape take part. Switching a proxy off or
//   destroying it ends its overlaps at the next step (a Leave); switching it back on while
//   still overlapping enters again. A pair whose two sides are both gone (disabled or destroyed)
//   ends silently: nobody is left to tell.
// - Shapes overlap only when they share an area; touching edges do not count (ShapeOverlap.h).
// - Detection is discrete: only the shapes at Step time matter. A collider moved through
//   another and out again between two steps produces nothing; moved into overlap, one Enter.
//   Switching a proxy off and on again between two steps changes nothing either.
// - Events come out of Step after the search is complete: Leaves first, then Enters, each
//   sorted by the creation order of the pair's first proxy, then of its second.
// - A destroyed proxy's handle is stale at once and ignored by every call. Its slot (and user
//   pointer, reported in its Leaves) is held until the next Step, then reused by a later
//   Create under a new generation.
//
// Speed: proxies are grouped by their filter and by being dynamic, so whole kinds of pair that
// cannot meet (enemy bullets among themselves) are never looked at; the groups that may meet are
// swept against each other along one axis, in an order kept from step to step (AxisSweep). A
// crowd that meets itself (over a thousand proxies of groups that meet their own kind) is found
// through a uniform grid rebuilt each step instead (CellGrid, cells three times the median
// collider size), which compares only neighbours however dense the crowd. Colliders far larger
// than the median (the culling area around the view) stay out of both and are tested against
// everyone by bounds, then by shape only when they straddle its edge.
// Shapes are kept compact (ShapeStore) and compared by separating axes. The overlap set is a
// sorted list of 64-bit slot-pair keys, diffed against the previous step's by one merge. Once the
// buffers have grown to the scene's size, a step makes no heap allocation.
#include <cstdint>
#include <vector>

#include "platform/physics/AxisSweep.h"
#include "platform/physics/CellGrid.h"
#include "platform/physics/ProxyId.h"
#include "platform/physics/Rotation.h"
#include "platform/physics/ShapeStore.h"
#include "platform/physics/TriggerEvent.h"
#include "platform/physics/WorldShape.h"

namespace af::physics {

class TriggerWorld {
public:
    struct StepStats {
        uint32_t activeProxies = 0;  // enabled, live, non-empty
        uint32_t largeProxies = 0;   // kept out of the sweep
        uint32_t overlappingPairs = 0;
        uint32_t groups = 0;         // kinds of proxy by filter and motion
        uint32_t sweepAxis = 0;      // 0: x, 1: y
        bool grid = false;           // the step's pairs were found through the grid
    };

    // `user` is handed back in events; `dynamic` means the collider's object has a rigid body.
    // A new proxy is enabled and has an empty shape until SetShape.
    ProxyId Create(void* user, bool dynamic);
    // Replaces the proxy's world shape. A malformed shape is logged once (until a good shape
    // arrives) and treated as empty.
    void SetShape(ProxyId id, const WorldShape& shape);
    // The same as SetShape(WorldShape::Box(...)), built straight into the world's storage: the
    // way to move a box collider every step. The last rotation's cosine and sine are kept, so a
    // collider that moves without turning pays no trigonometry.
    void SetBox(ProxyId id, Vector2 centre, Vector2 halfExtents, float rotationDegrees);
    // Off: its overlaps end at the next step; on again while overlapping: they enter again.
    void SetEnabled(ProxyId id, bool enabled);
    // For a collider whose object gains or loses its rigid body.
    void SetDynamic(ProxyId id, bool dynamic);
    // The proxy's layer bits and the layers it meets.
    void SetFilter(ProxyId id, uint32_t category, uint32_t mask);
    // Its overlaps end at the next step, the Leaves still carrying this proxy's user pointer.
    void Destroy(ProxyId id);

    bool IsValid(ProxyId id) const;
    void* User(ProxyId id) const;  // nullptr for a stale handle
    size_t ProxyCount() const { return liveCount_; }

    // Finds the overlaps now and replaces `out` with this step's events.
    void Step(std::vector<TriggerEvent>& out);
    const StepStats& LastStepStats() const { return stats_; }

private:
    enum class SlotState : uint8_t { Free, Live, Dying };
    struct Slot {
        void* user = nullptr;
        uint64_t serial = 0;  // creation order, never reused
        uint32_t generation = 0;
        SlotState state = SlotState::Free;
        uint32_t category = 1, mask = ~0u;
        uint32_t group = 0;  // index in groups_ of its category, mask and motion
        bool enabled = true;
        bool dynamic = false;
        bool reportedMalformed = false;
    };
    // Proxies alike for meeting: the same category, mask and motion.
    struct Group {
        uint32_t category, mask;
        bool dynamic;
    };
    struct PendingEvent {
        uint64_t firstSerial, secondSerial;
        void* a;
        void* b;
    };

    void NoteProblem(Slot& slot, const char* problem);
    Slot* Find(ProxyId id);
    const Slot* Find(ProxyId id) const;
    bool Present(uint32_t slot) const;
    // Whether proxies of groups g and h may meet: one moves and each takes the other's layers.
    bool GroupsMeet(uint32_t g, uint32_t h) const {
        const Group& a = groups_[g];
        const Group& b = groups_[h];
        return (a.dynamic || b.dynamic) && (a.category & b.mask) && (b.category & a.mask);
    }
    void Regroup(Slot& slot);
    void CollectActive();
    float MedianSize();
    bool CrowdMeetsItself() const;
    void Sweep();
    void FindSweptPairs();
    void BuildGrid();
    void FindGridPairs();
    void AddLargePairs();
    void CollectLargePairs(uint32_t item);
    void DiffWithPrevious();
    void Emit(std::vector<TriggerEvent>& out);
    void ReleaseDying();

    std::vector<Slot> slots_;
    // By slot: live, enabled and with a shape that has an area, kept up to date by every call that
    // changes one of them, so a step's gathering of the proxies reads one byte per slot.
    std::vector<uint8_t> takesPart_;
    void NoteTakesPart(uint32_t slot) {
        takesPart_[slot] = slots_[slot].state == SlotState::Live && slots_[slot].enabled && !shapes_.IsEmpty(slot);
    }
    ShapeStore shapes_;               // by slot
    std::vector<Rotation> rotations_;  // by slot, last SetBox rotation
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> dying_;
    uint64_t nextSerial_ = 0;
    size_t liveCount_ = 0;

    // Per step, indexed by position in active_ (which is in slot order).
    std::vector<uint32_t> active_;
    std::vector<Aabb> bounds_;
    std::vector<uint8_t> dynamic_;
    struct Filter {
        uint32_t category, mask;
    };
    std::vector<Filter> filters_;
    std::vector<uint32_t> groupOf_;
    std::vector<uint32_t> groupSize_;  // this step's active proxies per group
    std::vector<uint32_t> large_;
    std::vector<uint8_t> isLarge_;
    std::vector<float> sizes_;
    float median_ = 0;  // of the colliders' sizes, as last taken
    uint32_t stepsOnMedian_ = 0;
    std::vector<Group> groups_;  // every group any live proxy has been in since the last regrouping
    AxisSweep sweep_;
    std::vector<CellGrid::Rect> rects_;
    std::vector<uint32_t> small_;
    CellGrid grid_;

    std::vector<uint64_t> previous_;  // sorted slot-pair keys of the last step
    std::vector<uint64_t> current_;
    std::vector<uint64_t> merged_;
    std::vector<PendingEvent> leaves_;
    std::vector<PendingEvent> enters_;
    StepStats stats_;
};

}  // namespace af::physics
