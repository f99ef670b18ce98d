// The main-thread job queue and the worker thread: first in, first out; jobs added while draining run in
// the same drain; adds from many threads at once all arrive (run under ThreadSanitizer in CI); a worker
// runs its tasks by due time, off the calling thread.
#include "platform/core/JobQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/WorkerThread.h"

namespace af {
namespace {

TEST(JobQueue, RunsInOrderAndJobsAddedDuringADrainRunInTheSameDrain) {
    JobQueue queue;
    std::vector<std::string> ran;
    queue.Enqueue([&] {
        ran.push_back("a");
        queue.Enqueue([&] { ran.push_back("c"); });
    });
    queue.Enqueue([&] { ran.push_back("b"); });
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.Drain(), 0u);
    queue.Enqueue([&] { ran.push_back("dropped"); });
    queue.Clear();
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(JobQueue, AddsFromManyThreadsWhileTheMainThreadDrainsAllArriveInEachThreadsOrder) {
    JobQueue queue;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<int> last(kThreads, -1);
    bool ordered = true;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queue.Enqueue([&, t, i] {
                    if (last[size_t(t)] != i - 1) ordered = false;
                    last[size_t(t)] = i;
                });
            ++finished;
        });
    size_t ran = 0;
    while (finished < kThreads || !queue.empty()) ran += queue.Drain();
    for (auto& th : threads) th.join();
    ran += queue.Drain();
    EXPECT_EQ(ran, size_t(kThreads * kEach));
    EXPECT_TRUE(ordered);
}

TEST(WorkerThread, RunsTasksOffTheCallingThreadByDueTimeAndDropsWhatIsNotDueWhenItGoes) {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::thread::id where;
    auto add = [&](const char* what) {
        return [&, what] {
            std::lock_guard<std::mutex> lock(mutex);
            ran.push_back(what);
            where = std::this_thread::get_id();
        };
    };
    auto snapshot = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    };
    {
        WorkerThread worker;
        worker.PostAfter(0.3, add("later"));
        worker.PostAfter(0.15, add("soon"));
        worker.Post(add("first"));
        worker.Post(add("second"));
        for (int i = 0; i < 5000 && snapshot().size() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(snapshot(), (std::vector<std::string>{"first", "second", "soon", "later"}));
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_NE(where, std::this_thread::get_id());
        EXPECT_EQ(where, worker.id());
    }
    {
        WorkerThread worker;
        worker.PostAfter(60, add("never"));
        worker.Post(add("now"));
        worker.WaitIdle();
    }  // going away drops what is not due and joins
    EXPECT_EQ(snapshot().back(), "now");
    EXPECT_EQ(snapshot().size(), 5u);
}

}  // namespace
}  // namespace af
