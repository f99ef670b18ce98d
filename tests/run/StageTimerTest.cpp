// The stage timer and its banner: the first raise 10 to 19 s into a run, later raises 11.5 to 20.5 s
// apart, the two cues and the effect of a raise, a stage ending in 5 or 0 ending the timer, and the big
// number shown for 1.5 s before the label changes.
#include <gtest/gtest.h>

#include <vector>

#include "run/RunFixture.h"

namespace af::test {
namespace {

class StageTimerTest : public RunFixture {
protected:
    // Game times (after the start) at which the stage rose, over a span of play.
    std::vector<double> RaiseTimes(double seconds) {
        std::vector<double> times;
        const double t0 = engine.time.time;
        int seen = run->level;
        const double until = t0 + seconds;
        while (engine.time.time < until) {
            Frame();
            if (run->level != seen) {
                times.push_back(engine.time.time - t0);
                seen = run->level;
            }
        }
        return times;
    }
};

TEST_F(StageTimerTest, RaisesComeTenToNineteenSecondsInAndElevenAndAHalfToTwentyAndAHalfApart) {
    struct Case {
        int draw;          // every whole-number draw returns this, clamped: the shortest or longest waits
        double first;      // seconds to the first raise
        double between;    // seconds between raises
    };
    const Case cases[] = {{-1000, 10, 11.5}, {1000, 19, 20.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        engine.random.ClearScript();
        Open(1);
        ScriptEveryInt(c.draw);
        Frame();
        std::vector<double> times = RaiseTimes(c.first + 3 * c.between + 1);
        ASSERT_EQ(times.size(), 4u) << "stages 2, 3 and 4 and nothing past the boss stage 5";
        EXPECT_NEAR(times[0], c.first, 1.5 * kFrame);
        for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], c.between, 1.5 * kFrame);
        EXPECT_EQ(run->level, 5);
    }
}

TEST_F(StageTimerTest, ARaisePlaysBothCuesAndTheEffectWhenParticlesAreOn) {
    for (bool particles : {true, false}) {
        SCOPED_TRACE(particles);
        Open(1);
        ApplicationManager::GetInstance()->doParticle = particles;
        ScriptEveryInt(0);
        Frame();
        RunUntil([&] { return run->level == 2; }, 11);
        const double raised = engine.time.time;
        EXPECT_EQ(Played(Sound::StageRaiseFirst), 0);
        RunUntil([&] { return Played(Sound::StageRaiseFirst) == 1; }, 1);
        EXPECT_NEAR(engine.time.time - raised, 0.5, 1.5 * kFrame);
        EXPECT_EQ(Played(Sound::StageRaiseSecond), 0);
        EXPECT_FALSE(levelEffect->isPlaying());
        RunUntil([&] { return Played(Sound::StageRaiseSecond) == 1; }, 2);
        EXPECT_NEAR(engine.time.time - raised, 1.5, 1.5 * kFrame);
        EXPECT_EQ(levelEffect->isPlaying(), particles);
        audio->calls.clear();
    }
}

TEST_F(StageTimerTest, AStageEndingInFiveOrZeroEndsTheTimer) {
    const int starts[] = {4, 9, 14, 19, 99};
    for (int start : starts) {
        SCOPED_TRACE(start);
        Open(start);
        Frame();
        RunFor(60);
        EXPECT_EQ(run->level, start + 1) << "one raise to the boss stage, then none";
        EXPECT_EQ(Played(Sound::StageRaiseFirst) + Played(Sound::StageRaiseSecond), 0) << "a boss stage brings no stage-up cues";
        audio->calls.clear();
    }
}

TEST_F(StageTimerTest, TheBannerShowsTheNewNumberForOneAndAHalfSecondsAndTheLabelAgreesWithIt) {
    Open(999);
    ScriptEveryInt(0);
    Frame();
    GameObject* banner = ui->levelUINumber.get();
    Text* number = banner->GetComponentInChildren<Text>(true);
    EXPECT_FALSE(banner->activeSelf());
    RunUntil([&] { return run->level == 1000; }, 11);
    const double raised = engine.time.time;
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(number->text, "1,000");
    EXPECT_EQ(ui->levelUIText->text, "Stage : 1,000") << "the label reads the stage the banner announces";
    RunUntil([&] { return !banner->activeSelf(); }, 3);
    EXPECT_NEAR(engine.time.time - raised, 1.5, 1.5 * kFrame);
    EXPECT_EQ(ui->levelUIText->text, "Stage : 1,000");
}

}  // namespace
}  // namespace af::test
