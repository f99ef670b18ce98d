// The main-thread job queue and the worker thread: first in, first out; jobs added while draining run in
// the same drain; adds from many threads at once all arrive (run under ThreadSanitizer in CI); a worker
// runs its tasks by due time, off the calling thread.
#include "platform/core/JobQueue.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST(WorkerThread, RunsTasksOffTheCallingThreadByDueTime) {
    std::vector<std::string> ran;
    std::thread::id where;
    {
        WorkerThread worker;
        worker.PostAfter(0.05, [&] { ran.push_back("late"); });
        worker.Post([&] {
            ran.push_back("first");
            where = std::this_thread::get_id();
        });
        worker.Post([&] { ran.push_back("second"); });
        worker.WaitIdle();
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
        EXPECT_NE(where, std::this_thread::get_id());
        EXPECT_EQ(where, worker.id());
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        worker.WaitIdle();
        EXPECT_EQ(ran.size(), 3u);
        worker.PostAfter(60, [&] { ran.push_back("never"); });
    }  // going away drops what is not due and joins
    EXPECT_EQ(ran.back(), "late");
}

}  // namespace
}  // namespace af
