#include "platform/core/Routine.h"

#include <cstddef>

namespace af {
namespace {
// Game time is a double summed from frame steps; the tolerance lets ten waits of 0.1 s at 20 frames a
// second end after exactly one second instead of drifting a frame late.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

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
    e.kind = WaitKind::None;
    e.running = false;
    e.stopRequested = false;
    ++live_;
    (inPass_ ? started_ : order_).push_back({slot, e.generation});
    RoutineHandle result{slot, e.generation};
    Resume(slot, now);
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
    ++e.generation;
    freeSlots_.push_back(slot);
    --live_;
    // Destroying the frame runs the destructors of its locals, which may stop other routines; the entry
    // is already free by then.
    if (h) h.destroy();
}

void RoutineScheduler::Resume(uint32_t slot, const Clock& now) {
    Routine::Handle h = entries_[slot].handle;
    entries_[slot].running = true;
    h.resume();
    // entries_ may have grown while the routine ran (it can start others): index again.
    entries_[slot].running = false;
    AfterSuspend(slot, now);
}

void RoutineScheduler::AfterSuspend(uint32_t slot, const Clock& now) {
    Entry& e = entries_[slot];
    Routine::Handle h = e.handle;
    if (h.done() || e.stopRequested) {
        std::exception_ptr failure = h.promise().exception;
        Release(slot);
        if (failure) std::rethrow_exception(failure);
        return;
    }
    auto& p = h.promise();
    e.kind = p.waitKind;
    e.suspendedFrame = now.frame;
    e.wakeAt = e.kind == WaitKind::Seconds       ? now.gameTime + p.waitSeconds
               : e.kind == WaitKind::RealSeconds ? now.realTime + p.waitSeconds
                                                 : 0;
}

bool RoutineScheduler::IsDue(const Entry& e, const Clock& now) const {
    if (!e.handle || e.running || now.frame <= e.suspendedFrame) return false;
    switch (e.kind) {
        case WaitKind::Seconds: return now.gameTime + kWaitTolerance >= e.wakeAt;
        case WaitKind::RealSeconds: return now.realTime + kWaitTolerance >= e.wakeAt;
        default: return true;
    }
}

void RoutineScheduler::ResumeDue(const Clock& now) {
    // Walk a snapshot in start order. Routines started during this pass have run to their first wait
    // already; they collect in started_ and follow the survivors, waiting for a later frame.
    pass_.swap(order_);
    order_.clear();
    inPass_ = true;
    size_t i = 0;
    try {
        for (; i < pass_.size(); ++i) {
            const OrderItem item = pass_[i];
            if (entries_[item.slot].generation != item.generation || !entries_[item.slot].handle) continue;
            if (IsDue(entries_[item.slot], now)) Resume(item.slot, now);
            if (entries_[item.slot].generation == item.generation && entries_[item.slot].handle)
                order_.push_back(item);
        }
    } catch (...) {
        // A routine failed (and has been released). The ones this pass had not reached yet stay
        // scheduled, or they would never run again.
        order_.insert(order_.end(), pass_.begin() + static_cast<std::ptrdiff_t>(i) + 1, pass_.end());
        EndPass();
        throw;
    }
    EndPass();
}

void RoutineScheduler::EndPass() {
    inPass_ = false;
    order_.insert(order_.end(), started_.begin(), started_.end());
    started_.clear();
    pass_.clear();
}

void RoutineScheduler::StopAll() {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].handle && !entries_[slot].running) Release(slot);
}

}  // namespace af
