#include "platform/core/TaskRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/WorkerThread.h"

namespace af {
namespace {

class FrameTaskRunner;

// Every frame-run runner, in the order made, so tasks due at the same moment run in the same order on
// every replay; and the frame clock as last seen, which new delays count from.
struct FrameTaskRegistry {
    std::mutex mutex;
    std::vector<FrameTaskRunner*> runners;
    double now = 0;
    uint64_t nextOrder = 0;
};

FrameTaskRegistry& Registry() {
    static FrameTaskRegistry registry;
    return registry;
}

std::atomic<bool> frameTasks{false};
std::atomic<std::thread::id> mainThread{};

struct DueTask {
    double due;
    uint64_t order;
    TaskRunner::Task task;
    std::weak_ptr<int> owner;  // expired once the runner is gone: its tasks must not run after that
};

class FrameTaskRunner : public TaskRunner {
public:
    FrameTaskRunner() {
        std::lock_guard<std::mutex> lock(Registry().mutex);
        Registry().runners.push_back(this);
    }
    ~FrameTaskRunner() override {
        std::lock_guard<std::mutex> lock(Registry().mutex);
        auto& runners = Registry().runners;
        runners.erase(std::remove(runners.begin(), runners.end(), this), runners.end());
        alive_.reset();
        tasks_.clear();
    }

    void PostAfter(double seconds, Task task) override {
        if (!task) return;
        std::lock_guard<std::mutex> lock(Registry().mutex);
        FrameTaskRegistry& r = Registry();
        tasks_.push_back({r.now + std::max(seconds, 0.0), r.nextOrder++, std::move(task), alive_});
    }

    // Runs on the calling (main) thread what is due now, so a flush before exit still writes.
    void WaitIdle() override {
        std::vector<DueTask> due;
        {
            std::lock_guard<std::mutex> lock(Registry().mutex);
            TakeDue(Registry().now, due);
        }
        RunInOrder(due);
    }

    std::thread::id id() const override { return mainThread.load(); }

    // Under the registry's lock.
    void TakeDue(double now, std::vector<DueTask>& out) {
        auto ready = std::stable_partition(tasks_.begin(), tasks_.end(), [now](const DueTask& t) { return t.due > now; });
        std::move(ready, tasks_.end(), std::back_inserter(out));
        tasks_.erase(ready, tasks_.end());
    }

    static void RunInOrder(std::vector<DueTask>& due) {
        std::stable_sort(due.begin(), due.end(), [](const DueTask& a, const DueTask& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (DueTask& t : due)
            if (!t.owner.expired()) t.task();
    }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<DueTask> tasks_;  // under the registry's lock
};

}  // namespace

void SetFrameTasks(bool onFrames) {
    frameTasks = onFrames;
    mainThread = std::this_thread::get_id();
}

bool FrameTasksEnabled() { return frameTasks; }

std::unique_ptr<TaskRunner> MakeTaskRunner() {
    if (frameTasks) return std::make_unique<FrameTaskRunner>();
    return std::make_unique<WorkerThread>();
}

void RunDueFrameTasks(double now) {
    std::vector<DueTask> due;
    {
        std::lock_guard<std::mutex> lock(Registry().mutex);
        FrameTaskRegistry& r = Registry();
        r.now = now;
        for (FrameTaskRunner* runner : r.runners) runner->TakeDue(r.now, due);
    }
    FrameTaskRunner::RunInOrder(due);
}

}  // namespace af
