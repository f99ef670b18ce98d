#pragma once
// A first-in first-out queue of jobs that any thread may add to and one thread (the main one) drains.
// It is the hand-off between threads: a notification arriving on an SDK's thread only adds a job here,
// and the main thread runs it during its frame, where touching the scene is safe. Each add and each take
// holds the queue's lock; a job itself runs outside it, so a job may add further jobs.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace af {

class JobQueue {
public:
    using Job = std::function<void()>;

    void Enqueue(Job job);
    // Takes jobs from the front and runs them until the queue is empty; jobs added while it drains run
    // in the same drain. Returns how many ran.
    size_t Drain();
    // Drops every job not yet run (their captures are released on this thread).
    void Clear();
    size_t size() const;
    bool empty() const { return size() == 0; }

private:
    bool TakeFront(Job& out);
    mutable std::mutex mutex_;
    std::deque<Job> jobs_;
};

}  // namespace af
