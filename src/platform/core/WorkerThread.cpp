/*
 * Runs delayed tasks on one thread from a heap guarded by mutex_. PostAfter pushes and wakes Run,
 * which sleeps until the front task is due and runs it with the lock released. WaitIdle relies on
 * Run signalling idle_ before each sleep.
 */
#include "platform/core/WorkerThread.h"

#include <algorithm>
#include <utility>

namespace af {
namespace {
struct Later {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        // Reversed on purpose: the standard heap keeps its largest item in front, so "later" must
        // compare as smaller for the earliest to lead.
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
}  // namespace

// thread_ is declared last, so the mutex and queue exist before Run starts.
WorkerThread::WorkerThread() : thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Drops waiting tasks; one already running still finishes before the join.
        items_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::PostAfter(double seconds, Task task) {
    if (!task) return;
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        items_.push_back({Clock::now() + delay, nextOrder_++, std::move(task)});
        std::push_heap(items_.begin(), items_.end(), Later{});
    }
    wake_.notify_all();
}

void WorkerThread::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] {
        if (stopping_) return true;
        if (busy_) return false;
        return items_.empty() || items_.front().due > Clock::now();
    });
}

void WorkerThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (items_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        if (items_.front().due > Clock::now()) {
            idle_.notify_all();
            // A copy: the wait lets go of the lock, and a post meanwhile may move the queue's storage.
            const Clock::time_point due = items_.front().due;
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(items_.begin(), items_.end(), Later{});
        Task task = std::move(items_.back().task);
        items_.pop_back();
        busy_ = true;
        lock.unlock();
        task();
        // Destroys the task's captures while unlocked, so their destructors may post, and before
        // busy_ clears, so WaitIdle covers them too.
        task = nullptr;
        lock.lock();
        busy_ = false;
    }
    idle_.notify_all();
}

}  // namespace af
