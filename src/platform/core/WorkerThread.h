#pragma once
// One background thread that runs posted tasks in the order of their due times (tasks due at the same
// moment in the order posted). SDK stand-ins use it to do their work off the main thread: a simulated
// network delay, a database write. Destroying it runs no further tasks and joins the thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/TaskRunner.h"

namespace af {

class WorkerThread : public TaskRunner {
public:
    using Clock = std::chrono::steady_clock;

    WorkerThread();
    ~WorkerThread() override;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    using TaskRunner::Post;
    void PostAfter(double seconds, Task task) override;
    // Blocks until every task posted so far that is already due has run (tests; shutting down cleanly).
    void WaitIdle() override;
    std::thread::id id() const override { return thread_.get_id(); }

private:
    struct Item {
        Clock::time_point due;
        uint64_t order;
        Task task;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Item> items_;  // a heap on (due, order)
    uint64_t nextOrder_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace af
