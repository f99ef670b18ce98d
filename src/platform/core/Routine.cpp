#include "platform/core/Routine.h"

#include <cmath>
#include <algorithm>
#include <cstddef>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace af {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, const Clock& now) {
    return StartHandle(routine.Release(), owner, {}, now);
}

RoutineHandle RoutineScheduler::StartHandle(Routine::Handle h, const void* owner, RoutineHandle parent,
                                            const Clock& now) {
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
    e.parent = parent;
    e.children.clear();
    e.childrenLeft = 0;
    auto& promise = h.promise();
    promise.scheduler = this;
    promise.slot = slot;
    promise.generation = e.generation;
    ++live_;
    const RoutineHandle result{slot, e.generation};
    // Its place in the schedule is taken before it runs, so routines it starts come after it. Items are
    // only ever appended outside a pass's compaction, so the index stays valid while it runs.
    const size_t index = order_.size();
    e.index = static_cast<uint32_t>(index);
    order_.push_back({0, 0, slot, e.generation, WaitKind::Frame, {}});
    skipUntil_.push_back(-HUGE_VAL);
    Scheduled item = order_[index];
    if (Resume(slot, now, item)) {
        order_[index] = item;
        skipUntil_[index] = SkipKey(item);
    }
    // Children that ended at once hand back to their parent before Start returns.
    if (depth_ == 0) DrainWakes(now);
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
    const RoutineHandle parent = e.parent;
    std::vector<RoutineHandle> children;
    children.swap(e.children);
    e.handle = nullptr;
    e.owner = nullptr;
    e.parent = {};
    e.childrenLeft = 0;
    ++e.generation;  // its schedule item is stale from now on
    freeSlots_.push_back(slot);
    --live_;
    // Children go with their parent (a running one at its next suspension).
    for (RoutineHandle child : children) Stop(child);
    // Destroying the frame runs the destructors of its locals, which may stop other routines; the entry
    // is already free by then.
    if (h) h.destroy();
    ChildEnded(parent);
}

void RoutineScheduler::ChildEnded(RoutineHandle parent) {
    if (parent.slot >= entries_.size()) return;
    Entry& p = entries_[parent.slot];
    if (p.generation != parent.generation || !p.handle || p.childrenLeft == 0) return;
    if (--p.childrenLeft == 0) PushWake(parent.slot);
}

void RoutineScheduler::Wake(uint32_t slot, uint32_t generation) {
    if (slot >= entries_.size()) return;
    const Entry& e = entries_[slot];
    if (e.generation != generation || !e.handle || e.running || e.stopRequested) return;
    if (e.handle.promise().waitKind != WaitKind::Signal) return;
    PushWake(slot);
}

void RoutineScheduler::PushWake(uint32_t slot) {
    const Entry& e = entries_[slot];
    wakes_.push_back({slot, e.generation, e.waitSerial});
}

// Resumes the woken routines, each where its item stands. Resuming may wake more; they are taken in the
// same loop, so a chain of children that end at once does not grow the stack.
void RoutineScheduler::DrainWakes(const Clock& now) {
    size_t k = 0;
    try {
        for (; k < wakes_.size(); ++k) {
            const PendingWake w = wakes_[k];
            const Entry& e = entries_[w.slot];
            if (e.generation != w.generation || !e.handle || e.running || e.waitSerial != w.waitSerial) continue;
            const uint32_t index = e.index;
            Scheduled item = order_[index];
            if (Resume(w.slot, now, item)) {
                order_[index] = item;
                skipUntil_[index] = SkipKey(item);
            }
        }
    } catch (...) {
        wakes_.erase(wakes_.begin(), wakes_.begin() + static_cast<std::ptrdiff_t>(k + 1));
        throw;
    }
    wakes_.clear();
}

bool RoutineScheduler::Resume(uint32_t slot, const Clock& now, Scheduled& item) {
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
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
    ++e.waitSerial;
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
    if (item.kind == WaitKind::Children) return StartChildren(slot, now);
    return true;
}

// The parent has suspended on `co_await All(...)`: its children start now, in order, under its owner. It
// counts as running meanwhile, so a child that stops it takes effect once they are all handled.
bool RoutineScheduler::StartChildren(uint32_t slot, const Clock& now) {
    std::vector<Routine::Handle> pending;
    pending.swap(entries_[slot].handle.promise().pendingChildren);
    const RoutineHandle self{slot, entries_[slot].generation};
    const void* owner = entries_[slot].owner;
    entries_[slot].children.clear();
    entries_[slot].childrenLeft = static_cast<uint32_t>(pending.size());
    entries_[slot].running = true;
    size_t next = 0;
    // Frees the children not started (the parent was stopped, or one of them threw) and lets the parent
    // stop counting them.
    auto dropUnstarted = [&pending, &next, this, slot] {
        for (size_t k = next; k < pending.size(); ++k) pending[k].destroy();
        Entry& e = entries_[slot];
        e.running = false;
        const uint32_t left = std::min(static_cast<uint32_t>(pending.size() - next), e.childrenLeft);
        if (left > 0 && (e.childrenLeft -= left) == 0) PushWake(slot);
    };
    try {
        for (; next < pending.size() && !entries_[slot].stopRequested;) {
            const Routine::Handle child = pending[next++];
            const RoutineHandle started = StartHandle(child, owner, self, now);
            if (IsRunning(started)) entries_[slot].children.push_back(started);
        }
    } catch (...) {
        dropUnstarted();
        throw;
    }
    dropUnstarted();
    if (entries_[slot].stopRequested) {
        Release(slot);
        return false;
    }
    return true;
}

bool RoutineScheduler::StillWaiting(const Scheduled& item, const Clock& now) {
    if (now.frame < item.readyFrame) return true;
    switch (item.kind) {
        case WaitKind::Seconds: return now.gameTime < item.wakeAt;
        case WaitKind::RealSeconds: return now.realTime < item.wakeAt;
        case WaitKind::Children:
        case WaitKind::Signal: return true;  // woken from outside, never by the clock
        default: return false;
    }
}

// The pass skips an item while the game time is below this; other kinds of wait are always looked at.
double RoutineScheduler::SkipKey(const Scheduled& item) {
    if (item.kind == WaitKind::Children || item.kind == WaitKind::Signal) return HUGE_VAL;
    return item.kind == WaitKind::Seconds ? item.wakeAt : -HUGE_VAL;
}

void RoutineScheduler::Keep(size_t& kept, size_t from) {
    if (kept != from) {
        order_[kept] = order_[from];
        skipUntil_[kept] = skipUntil_[from];
        if (IsCurrent(order_[kept])) entries_[order_[kept].slot].index = static_cast<uint32_t>(kept);
    }
    ++kept;
}

void RoutineScheduler::Reindex(size_t from) {
    for (size_t k = from; k < order_.size(); ++k)
        if (IsCurrent(order_[k])) entries_[order_[k].slot].index = static_cast<uint32_t>(k);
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
    DrainWakes(now);  // woken since the last pass, by an event raised outside it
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
                entries_[item.slot].index = static_cast<uint32_t>(kept);
                ++kept;
            }
            // A parent whose children just ended, or a routine whose event this one raised, goes on now.
            if (!wakes_.empty()) DrainWakes(now);
        }
    } catch (...) {
        // A routine failed (and has been released). The ones this pass had not reached stay scheduled,
        // or they would never run again.
        Remove(kept, i + 1);
        Reindex(kept);
        throw;
    }
    Remove(kept, n);
    Reindex(kept);  // the items started during the pass moved down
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
        wakes_.clear();
    }
}

}  // namespace af
