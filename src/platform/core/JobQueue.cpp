/*
 * Guards the deque with the mutex but runs jobs outside it, so a running job can call Enqueue
 * without deadlock.
 */
#include "platform/core/JobQueue.h"

#include <utility>

namespace af {

void JobQueue::Enqueue(Job job) {
    // Calling an empty std::function throws, so none is allowed to reach Drain.
    if (!job) return;
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
}

bool JobQueue::TakeFront(Job& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.empty()) return false;
    out = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
}

size_t JobQueue::Drain() {
    size_t ran = 0;
    Job job;
    while (TakeFront(job)) {
        job();
        job = nullptr;  // the job's captures go now, not when the next one is taken
        ++ran;
    }
    return ran;
}

void JobQueue::Clear() {
    // Declared outside the locked block, so captures are destroyed after the mutex is released.
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(jobs_);
    }
}

size_t JobQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

}  // namespace af
