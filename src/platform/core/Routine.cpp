#include "platform/core/Routine.h"

#include <cmath>
#include <cstddef>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace af {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, const Clock& now) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[slot];
    e.handle = h;
    e.owner = owner;
    e.running = false;
    e.stopRequested = false;
    ++live_;
    const RoutineHandle result{slot, e.generation};
    // Its place in the schedule is taken before it runs, so routines it starts come after it. Items are
    // only ever appended outside a pass's compaction, so the index stays valid while it runs.
    const size_t index = order_.size();
    order_.push_back({0, 0, slot, e.generation, WaitKind::Frame, {}});
    skipUntil_.push_back(-HUGE_VAL);
    Scheduled item = order_[index];
    if (Resume(slot, now, item)) {
        order_[index] = item;
        skipUntil_[index] = SkipKey(item);
    }
    return IsRunning(result) ? result : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot < entries_.size() && entries_[handle.slot].generation == handle.generation &&
           entries_[handle.slot].handle && !entries_[handle.slot].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& e = entries_[handle.slot];
    if (e.running) {
        e.stopRequested = true;  // destroyed when it next suspends
        return;
    }
    Release(handle.slot);
}

void RoutineScheduler::Release(uint32_t slot) {
    Entry& e = entries_[slot];
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    e.owner = nullptr;
    ++e.generation;  // its schedule item is stale from now on
    freeSlots_.push_back(slot);
    --live_;
    // Destroying the frame runs the destructors of its locals, which may stop other routines; the entry
    // is already free by then.
    if (h) h.destroy();
}

bool RoutineScheduler::Resume(uint32_t slot, const Clock& now, Scheduled& item) {
    Routine::Handle h = entries_[slot].handle;
    entries_[slot].running = true;
    h.resume();
    // entries_ may have grown while the routine ran (it can start others): index again.
    entries_[slot].running = false;
    return AfterSuspend(slot, now, item);
}

bool RoutineScheduler::AfterSuspend(uint32_t slot, const Clock& now, Scheduled& item) {
    Entry& e = entries_[slot];
    Routine::Handle h = e.handle;
    if (h.done() || e.stopRequested) {
        std::exception_ptr failure = h.promise().exception;
        Release(slot);
        if (failure) std::rethrow_exception(failure);
        return false;
    }
    auto& p = h.promise();
    double seconds = p.waitSeconds;
    if (std::isnan(seconds)) {
        Debug::Log("WaitForSeconds: the wait is not a number; it lasts one frame");
        seconds = 0;
    }
    item.kind = p.waitKind;
    item.readyFrame = now.frame + 1;
    item.wakeAt = item.kind == WaitKind::Seconds       ? Time::EarliestReach(now.gameTime + seconds)
                  : item.kind == WaitKind::RealSeconds ? Time::EarliestReach(now.realTime + seconds)
                                                       : 0;
    return true;
}

bool RoutineScheduler::StillWaiting(const Scheduled& item, const Clock& now) {
    if (now.frame < item.readyFrame) return true;
    switch (item.kind) {
        case WaitKind::Seconds: return now.gameTime < item.wakeAt;
        case WaitKind::RealSeconds: return now.realTime < item.wakeAt;
        default: return false;
    }
}

// The pass skips an item while the game time is below this; other kinds of wait are always looked at.
double RoutineScheduler::SkipKey(const Scheduled& item) {
    return item.kind == WaitKind::Seconds ? item.wakeAt : -HUGE_VAL;
}

void RoutineScheduler::Keep(size_t& kept, size_t from) {
    if (kept != from) {
        order_[kept] = order_[from];
        skipUntil_[kept] = skipUntil_[from];
    }
    ++kept;
}

void RoutineScheduler::Remove(size_t from, size_t to) {
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(from), order_.begin() + static_cast<std::ptrdiff_t>(to));
    skipUntil_.erase(skipUntil_.begin() + static_cast<std::ptrdiff_t>(from),
                     skipUntil_.begin() + static_cast<std::ptrdiff_t>(to));
}

void RoutineScheduler::ResumeDue(const Clock& now) {
    // One pass in start order, compacting as it goes (finished and stopped routines drop out). Routines
    // started during the pass are appended past `n`: they have run to their first wait already and are
    // not looked at before the next frame.
    const size_t n = order_.size();
    size_t kept = 0, i = 0;
    try {
        for (; i < n; ++i) {
            // Most routines are in a game-time wait that is not over: one read decides.
            if (skipUntil_[i] > now.gameTime || StillWaiting(order_[i], now)) {
                Keep(kept, i);
                continue;
            }
            Scheduled item = order_[i];
            if (IsCurrent(item) && Resume(item.slot, now, item)) {
                order_[kept] = item;
                skipUntil_[kept] = SkipKey(item);
                ++kept;
            }
        }
    } catch (...) {
        // A routine failed (and has been released). The ones this pass had not reached stay scheduled,
        // or they would never run again.
        Remove(kept, i + 1);
        throw;
    }
    Remove(kept, n);
    DropStaleItems();
}

// A stopped routine's item goes when its wait is over; sweep early if stopped long waits pile up.
void RoutineScheduler::DropStaleItems() {
    if (order_.size() <= 2 * live_ + 64) return;
    size_t kept = 0;
    for (size_t i = 0; i < order_.size(); ++i)
        if (IsCurrent(order_[i])) Keep(kept, i);
    Remove(kept, order_.size());
}

void RoutineScheduler::StopAll() {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].handle && !entries_[slot].running) Release(slot);
    if (live_ == 0) {
        order_.clear();
        skipUntil_.clear();
    }
}

}  // namespace af
