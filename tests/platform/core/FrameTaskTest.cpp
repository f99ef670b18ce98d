// Background work on the frame clock: tasks run when the clock passes their delay, in due order (posting
// order at equal times, across runners), never for a runner that is gone, and a task posted while the
// due ones run waits for the next frame. An engine drives them from its frame when the mode is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TaskRunner.h"

namespace af {
namespace {

class FrameTaskTest : public ::testing::Test {
protected:
    FrameTaskTest() {
        SetFrameTasks(true);
        RunDueFrameTasks(0);
    }
    ~FrameTaskTest() override { SetFrameTasks(false); }
    std::vector<std::string> ran;
};

TEST_F(FrameTaskTest, TasksRunInDueOrderWhenTheFrameClockPassesTheirDelay) {
    auto a = MakeTaskRunner();
    auto b = MakeTaskRunner();
    a->PostAfter(0.5, [&] { ran.push_back("a 0.5"); });
    b->PostAfter(0.2, [&] { ran.push_back("b 0.2"); });
    a->PostAfter(0.2, [&] { ran.push_back("a 0.2"); });
    b->Post([&] { ran.push_back("b now"); });
    RunDueFrameTasks(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"b now"}));
    RunDueFrameTasks(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"b now", "b 0.2", "a 0.2"}));
    RunDueFrameTasks(0.5);
    EXPECT_EQ(ran.back(), "a 0.5");
    EXPECT_EQ(a->id(), std::this_thread::get_id());
}

TEST_F(FrameTaskTest, ARunnerThatIsGoneRunsNothingAndAPostFromATaskWaitsAFrame) {
    auto kept = MakeTaskRunner();
    auto gone = MakeTaskRunner();
    // A task that ends another runner's owner: that runner's task, due in the same frame, must not run.
    kept->Post([&] {
        ran.push_back("first");
        kept->Post([&] { ran.push_back("posted meanwhile"); });
        gone.reset();
    });
    gone->Post([&] { ran.push_back("gone"); });
    RunDueFrameTasks(0.016);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    RunDueFrameTasks(0.033);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted meanwhile"}));
}

TEST_F(FrameTaskTest, WaitIdleRunsWhatIsDueSoAFlushBeforeExitStillWrites) {
    auto runner = MakeTaskRunner();
    runner->Post([&] { ran.push_back("write"); });
    runner->PostAfter(10, [&] { ran.push_back("later"); });
    runner->WaitIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"write"}));
}

TEST_F(FrameTaskTest, AnEngineFrameRunsTheDueTasksOnItsUnscaledClock) {
    Engine engine;
    auto runner = MakeTaskRunner();
    engine.time.timeScale = 0;  // a frozen game (an advertisement on screen) still lets a load finish
    runner->PostAfter(0.05, [&] { ran.push_back("loaded"); });
    for (int i = 0; i < 2; ++i) engine.Step(1.0 / 60);
    EXPECT_TRUE(ran.empty());
    for (int i = 0; i < 2; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"loaded"}));
}

}  // namespace
}  // namespace af
