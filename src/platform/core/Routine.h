#pragma once
// Timed sequences on C++20 coroutines. A sequence is a member function returning Routine that waits with
// `co_await WaitForSeconds(s)` (scaled game time), `co_await WaitForSecondsRealtime(s)` (unscaled) or
// `co_await NextFrame()`. Component::StartRoutine runs it at once up to its first wait.
//
// Routines compose. `co_await Child(...)` starts a child routine and resumes when it ends;
// `co_await All(First(), Second(), ...)` runs several side by side and resumes when the last one ends.
// Children run under their parent's owner, so they should be routines of the same component (or hold
// Ref<>s across their waits); they are stopped with their parent. A routine may also wait for the next
// raise of an Event (`co_await someEvent.NextRaise()`, see Event.h). A routine whose child ended or whose
// event was raised resumes in the same frame's routines pass (at once if that happens during the pass;
// a Start that finds its children already done resumes the parent before returning).
//
// Pitfalls this design avoids: routines are resumed from the scheduler loop (await_suspend returns void,
// no symmetric transfer, so long chains cannot grow the stack); a running routine is never destroyed
// under itself (stopping it takes effect at its next suspension); routines should hold Ref<>s, not raw
// pointers, across a co_await, and must not be capturing lambdas.
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace af {

// Children and Signal are woken from outside (a child ending, an event raise), not by the clock.
enum class WaitKind : uint8_t { None, Seconds, RealSeconds, Frame, Children, Signal };

class RoutineScheduler;
struct ChildRoutines;

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;
        std::exception_ptr exception;
        // Where this routine is scheduled, set by the scheduler before it first runs; an awaiter that is
        // woken from outside (an event) uses it to name the routine.
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0, generation = 0;
        // Children handed over by `co_await All(...)`, started by the scheduler once this one suspended.
        // Owned here until then, so a parent stopped before it could start them frees them.
        std::vector<co::coroutine_handle<promise_type>> pendingChildren;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() {
            for (auto h : pendingChildren) h.destroy();
        }

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    // `co_await Child()`: runs the child and resumes when it ends.
    ChildRoutines operator co_await() &&;

private:
    Handle handle_;
};

// Awaits every routine it holds: they start side by side, in the order given, when the awaiting routine
// suspends, and it resumes when the last of them ends. Nothing to await resumes at once.
struct ChildRoutines {
    std::vector<Routine> routines;
    bool await_ready() const noexcept { return routines.empty(); }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        for (Routine& r : routines) p.pendingChildren.push_back(r.Release());
        routines.clear();
        p.waitKind = WaitKind::Children;
    }
    void await_resume() const noexcept {}
};

inline ChildRoutines Routine::operator co_await() && {
    ChildRoutines c;
    c.routines.push_back(std::move(*this));
    return c;
}

// `co_await All(A(), B(), C())`: the three run side by side; the caller resumes when all have ended.
template <class... Routines>
ChildRoutines All(Routines&&... routines) {
    ChildRoutines c;
    (c.routines.push_back(std::move(routines)), ...);
    return c;
}
inline ChildRoutines All(std::vector<Routine> routines) { return ChildRoutines{std::move(routines)}; }

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::RealSeconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitKind = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

// Names a started routine. A stale handle (the routine ended or was stopped) does nothing.
struct RoutineHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const RoutineHandle&) const = default;
};

// Owns every live routine and resumes the ones whose waits are over, in the order they were started.
// The schedule is kept in start order and carries each routine's wait; beside it, one array holds just
// the game time each wait ends, so a frame's pass skips the routines still waiting by reading that
// array front to back, and looks closer only at the rest.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    struct Clock {
        double gameTime = 0;
        double realTime = 0;
        uint64_t frame = 0;
    };

    // Runs the routine up to its first wait; returns an empty handle if it finished at once.
    RoutineHandle Start(Routine routine, const void* owner, const Clock& now);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void ResumeDue(const Clock& now);
    void StopAll();
    size_t liveCount() const { return live_; }
    // Makes a routine suspended on a Signal wait due: it resumes in the routines pass (at once if the
    // pass is under way). A routine that has ended, been stopped or resumed since is left alone.
    void Wake(uint32_t slot, uint32_t generation);

private:
    struct Entry {
        Routine::Handle handle;
        const void* owner = nullptr;
        uint32_t generation = 1;
        bool running = false;
        bool stopRequested = false;
        uint32_t index = 0;       // its item's place in order_
        uint32_t waitSerial = 0;  // counts its suspensions, so a late wake cannot resume a later wait
        RoutineHandle parent;     // the routine awaiting it, if any
        std::vector<RoutineHandle> children;  // the ones it awaits
        uint32_t childrenLeft = 0;
    };
    struct PendingWake {
        uint32_t slot, generation, waitSerial;
    };
    // A routine's place in the schedule and its current wait. A stopped routine's item stays until its
    // wait is over (or a sweep), and is then dropped: the generation no longer matches.
    struct Scheduled {
        double wakeAt = 0;        // game or real time, by kind; for game time, less the tolerance
        uint64_t readyFrame = 0;  // never before this frame: a wait lasts at least one frame
        uint32_t slot = 0, generation = 0;
        WaitKind kind = WaitKind::Frame;
        uint8_t unused[7] = {};  // a full 32 bytes, copied as two aligned halves
    };
    // Resumes a routine; false when it finished or was stopped (and has been released).
    bool Resume(uint32_t slot, const Clock& now, Scheduled& item);
    bool AfterSuspend(uint32_t slot, const Clock& now, Scheduled& item);
    RoutineHandle StartHandle(Routine::Handle h, const void* owner, RoutineHandle parent, const Clock& now);
    bool StartChildren(uint32_t slot, const Clock& now);
    void ChildEnded(RoutineHandle parent);
    void PushWake(uint32_t slot);
    void DrainWakes(const Clock& now);
    void Reindex(size_t from);
    void Release(uint32_t slot);
    static bool StillWaiting(const Scheduled& item, const Clock& now);
    bool IsCurrent(const Scheduled& item) const {
        const Entry& e = entries_[item.slot];
        return e.generation == item.generation && e.handle;
    }
    void DropStaleItems();
    void Keep(size_t& kept, size_t from);
    void Remove(size_t from, size_t to);
    static double SkipKey(const Scheduled& item);

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Scheduled> order_;  // start order
    std::vector<double> skipUntil_;  // per item of order_: game time before which it surely waits
    std::vector<PendingWake> wakes_;  // routines to resume once no routine is running
    size_t live_ = 0;
    int depth_ = 0;  // routines being resumed (or having their children started) on the stack
};

}  // namespace af
