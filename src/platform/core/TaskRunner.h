#pragma once
// Where an SDK stand-in does its background work (a simulated network delay, a database write): on a
// thread of its own, the way a real SDK does, or as timed tasks that the main loop runs at the start of
// a frame, measured on the frame clock. The second is for runs that must replay exactly from their seed
// (a headless run on the simulated clock, where a real-time delay would land on a different frame every
// time) and for platforms without threads. The choice is process-wide and made before services start.
#include <functional>
#include <memory>
#include <thread>

namespace af {

class TaskRunner {
public:
    using Task = std::function<void()>;

    virtual ~TaskRunner() = default;
    virtual void PostAfter(double seconds, Task task) = 0;
    void Post(Task task) { PostAfter(0, std::move(task)); }
    // Blocks until every task posted so far that is already due has run (tests; shutting down cleanly).
    virtual void WaitIdle() = 0;
    // The thread the tasks run on.
    virtual std::thread::id id() const = 0;
};

// Runners made from now on run their tasks in the main loop (true) or on threads of their own (false).
void SetFrameTasks(bool onFrames);
bool FrameTasksEnabled();
std::unique_ptr<TaskRunner> MakeTaskRunner();

// Runs, on the main thread, the frame-run tasks whose time has come; `now` is the frame clock in seconds
// (unscaled: a frozen game still lets a load finish). Tasks posted while it runs wait for the next call.
void RunDueFrameTasks(double now);

}  // namespace af
