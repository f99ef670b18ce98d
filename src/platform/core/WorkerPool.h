#pragma once
// A few threads for independent work that can run side by side, such as the art and the sounds made at
// start-up. A task must not touch the engine or anything else of the main thread's; it computes a
// result, and the main thread picks the result up through the future Submit returns.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace af {

class WorkerPool {
public:
    // Threads: `threads`, or when 0, one fewer than the machine's cores, at most six.
    explicit WorkerPool(unsigned threads = 0);
    // Finishes every queued task, then joins.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The program's pool, made on first use.
    static WorkerPool& Shared();

    // Tasks start in the order they were submitted.
    template <class F>
    auto Submit(F task) -> std::future<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto packaged = std::make_shared<std::packaged_task<R()>>(std::move(task));
        std::future<R> result = packaged->get_future();
        Enqueue([packaged] { (*packaged)(); });
        return result;
    }
    // Blocks until every task submitted so far has finished.
    void WaitIdle();
    size_t threadCount() const { return threads_.size(); }

private:
    void Enqueue(std::function<void()> job);
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace af
