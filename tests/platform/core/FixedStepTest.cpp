// Fixed steps: how many run for a given frame rate, time scale and step length, the per-frame cap, and
// the frame-time cap; a frozen game runs none and does not catch up afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

// Counts FixedUpdate calls while frames of chosen lengths are stepped, and compares the count with
// the scaled game time divided by the step length. Two limits bend that result: a long frame is
// shortened to Engine::kMaxFrameTime, and at most eight steps run in a frame. Time scale and step
// length are set before the frames are stepped, since the expected counts assume them from the
// first frame on.
class StepCounter : public Component {
public:
    int steps = 0;
    // Stays false after a single mismatch. The comparison is exact, so deltaTime has to return the
    // very step length during a fixed step.
    bool deltaWasStepLength = true;
    void FixedUpdate() override {
        ++steps;
        deltaWasStepLength = deltaWasStepLength && Time::deltaTime() == Time::fixedDeltaTime();
    }
};

// For example, one second at half speed with a 0.01 step gives 0.5 / 0.01 = 50 steps. Frames of
// 0.2 s with a 0.02 step owe ten each but run eight, so five frames give 40.
struct StepCase {
    const char* name;
    double frameSeconds;
    float timeScale;
    float fixedDeltaTime;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public EngineFixture {
protected:
    StepCounter* MakeCounter() { return engine.CreateGameObject("Counter")->AddComponent<StepCounter>(); }
};

class FixedStepRateTest : public FixedStepTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepRateTest, StepsPerRunFollowTheScaledTimeAndTheCaps) {
    const StepCase& c = GetParam();
    OpenFirst();
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedDeltaTime);
    StepCounter* counter = MakeCounter();
    StepFrames(c.frames, c.frameSeconds);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    EXPECT_TRUE(counter->deltaWasStepLength);
    // Dropped steps do not slow the clock: five frames of 0.2 s advance it by a full second,
    // though their 40 steps cover only 0.8 s.
    const double expectedTime = c.frames * std::min(c.frameSeconds, Engine::kMaxFrameTime) * c.timeScale;
    EXPECT_NEAR(Time::time(), expectedTime, 1e-6);
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(std::min(c.frameSeconds, Engine::kMaxFrameTime) * c.timeScale))
        << "the frame's time step is back after the fixed steps";
}

INSTANTIATE_TEST_SUITE_P(
    Core, FixedStepRateTest,
    ::testing::Values(StepCase{"Normal", 1.0 / 60, 1, 0.02f, 60, 50}, StepCase{"HalfSpeed", 1.0 / 60, 0.5f, 0.02f, 60, 25},
                      StepCase{"Frozen", 1.0 / 60, 0, 0.02f, 60, 0},
                      StepCase{"HalfSpeedHalfStep", 1.0 / 60, 0.5f, 0.01f, 60, 50},  // the real-time rate is kept
                      StepCase{"SlowFrames", 1.0 / 20, 1, 0.02f, 20, 50},
                      StepCase{"DoubleSpeed", 1.0 / 60, 2, 0.02f, 60, 100},
                      StepCase{"CappedPerFrame", 0.2, 1, 0.02f, 5, 40},  // ten due each frame, eight run
                      StepCase{"LongFrameClamped", 2.0, 1, 0.02f, 3, 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FixedStepTest, AFrozenGameRunsNoStepsAndDoesNotCatchUpAfterwards) {
    OpenFirst();
    StepCounter* counter = MakeCounter();
    Time::SetTimeScale(0);
    StepFrames(120);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_EQ(Time::time(), 0);
    Time::SetTimeScale(1);
    StepFrames(60);
    // One second at a 0.02 step gives 50. Anything above that would be time carried over from the
    // frozen frames.
    EXPECT_EQ(counter->steps, 50);
}

TEST_F(FixedStepTest, AFrameThatHitTheCapDropsTheBacklog) {
    OpenFirst();
    StepCounter* counter = MakeCounter();
    StepFrames(1, 1.0);  // clamped to a third of a second: 16 steps due, 8 run
    EXPECT_EQ(counter->steps, 8);
    StepFrames(60);
    // The eight steps left over from the long frame must not appear here, so the next second adds
    // its usual 50.
    EXPECT_EQ(counter->steps, 8 + 50);
}

TEST_F(FixedStepTest, ABadFrameTimeCountsAsNoTimeOrIsCapped) {
    OpenFirst();
    StepCounter* counter = MakeCounter();
    // Has to exist before the bad frames are stepped, or their message would be missed.
    LogCapture captured;
    StepFrames(1, std::nan(""));
    StepFrames(1, -5);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_TRUE(captured.Contains("not a number"));
    // An infinite frame is shortened to the limit like any other long one.
    StepFrames(1, HUGE_VAL);
    EXPECT_NEAR(Time::time(), Engine::kMaxFrameTime, 1e-12);
    StepFrames(60);
    // Had the NaN or the infinity entered the running total, no later frame could make it finite
    // again.
    EXPECT_NEAR(Time::time(), Engine::kMaxFrameTime + 1, 1e-9) << "time goes on normally";
}

}  // namespace
}  // namespace af::test
