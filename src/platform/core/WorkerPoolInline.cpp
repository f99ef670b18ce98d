#include "platform/core/WorkerPool.h"

// The browser build has one thread: a submitted task runs at once, inside Submit, and its future is
// ready when Submit returns. Start-up then makes its art and sounds in turn instead of side by side.
#if defined(__EMSCRIPTEN__)

namespace af {

WorkerPool::WorkerPool(unsigned) {}

WorkerPool::~WorkerPool() = default;

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

void WorkerPool::Enqueue(std::function<void()> job) { job(); }  // a packaged task: what it throws goes to its future

void WorkerPool::WaitIdle() {}

void WorkerPool::Work() {}

}  // namespace af

#endif
