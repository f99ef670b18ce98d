// Pause freezing every sequence and restoring the music; the score pulse and its first-finishing end;
// the slow motion's start, smoothing and end; the super power group; the game over's freeze.
#include <gtest/gtest.h>

#include <cmath>

#include "player/ShootBullet.h"
#include "run/RunFixture.h"

namespace af::test {
namespace {

// Drives the run controller one frame at a time and reads back the effects it leaves on the engine
// clock, the physics step, the music, the vignette and the score label. Each test opens a stage
// with Start, triggers one effect by calling the controller or starting its routine, then steps
// frames until the effect should have moved or ended. Pause and slow motion both write the same
// time scale, so their overlap has a test of its own. Game over is checked for what it halts, what
// it lets run on and which shared weapon values it resets.
class PauseTest : public RunFixture {};

TEST_F(PauseTest, PauseFreezesEverySequenceAndResumeRestoresTheMusicVolume) {
    Start(1);
    RunFor(5);
    const int level = run->level;
    const size_t enemies = Enemies().size();
    const float spawnTime = run->enemySpawnTime;
    const int variate = run->enemyVariate;
    run->PauseGame(true);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.1f);
    EXPECT_TRUE(ui->pauseRoot->activeSelf());
    // Long enough for every sequence to have acted several times had time been running.
    for (int i = 0; i < 60 * 120; ++i) Frame();
    EXPECT_EQ(run->level, level);
    EXPECT_EQ(Enemies().size(), enemies);
    EXPECT_EQ(run->enemySpawnTime, spawnTime);
    EXPECT_EQ(run->enemyVariate, variate);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f) << "the pause leaves the physics step alone";
    run->PauseGame(false);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.2f);
    EXPECT_FALSE(ui->pauseRoot->activeSelf());
    // The first raise comes at most 19 s into a run, so the 5 s before the pause and these 25 s
    // guarantee one whatever waits are drawn.
    RunFor(25);
    EXPECT_GT(run->level, level);
    EXPECT_GT(Enemies().size(), enemies);
}

class ScorePulseTest : public RunFixture {
protected:
    Vector3& Scale() { return ui->scoreUI->gameObject->transform.localScale; }
    // The flag opens the pulse, the routine clears it 0.2 s later, and the size is the target the
    // label eases to. A second call leaves two routines running against one flag and one size.
    void Pulse(float size) {
        run->scoreScale = true;
        run->StartRoutine(run->SetScoreSizeBack());
        run->setScoreSize = size;
    }
};

TEST_F(ScorePulseTest, TheLabelEasesToThePulseSizeAtThirtyAndBackAtFifteenPerSecond) {
    Start(1);
    // Depth starts at 3 so that its own target shows: halfway to 1 is 2.0, while width goes from 1
    // halfway to 1.6, which is 1.3.
    Scale() = {1, 1, 3};
    Pulse(1.6f);
    Frame();
    // f = 30 / 60 = 0.5 during a pulse; depth always heads for 1.
    EXPECT_FLOAT_EQ(Scale().x, 1.3f);
    EXPECT_FLOAT_EQ(Scale().y, 1.3f);
    EXPECT_FLOAT_EQ(Scale().z, 2.0f);
    // Outlasts the 0.2 s pulse, so the next frame uses the slower rate back: 2 + (1 - 2) x 0.25 =
    // 1.75.
    RunFor(0.25);
    EXPECT_FALSE(run->scoreScale);
    Scale() = {2, 2, 1};
    Frame();
    // f = 15 / 60 = 0.25 back toward 1.
    EXPECT_FLOAT_EQ(Scale().x, 1.75f);
    EXPECT_FLOAT_EQ(Scale().z, 1.0f);
    RunFor(2);
    EXPECT_NEAR(Scale().x, 1.0f, 1e-4f);
}

TEST_F(ScorePulseTest, TheFirstSequenceToFinishEndsThePulse) {
    Start(1);
    Pulse(1.5f);
    const double first = engine.time.time;
    RunFor(0.1);
    Pulse(1.8f);
    EXPECT_EQ(run->setScoreSize, 1.8f);
    const double ended = RunUntil([&] { return !run->scoreScale; }, 1);
    // The second routine alone would end the pulse 0.3 s after the first start; the tolerance of
    // 1.5 frames is 0.025 s, too small to confuse the two.
    EXPECT_NEAR(ended - first, 0.2, 1.5 * kFrame) << "the first kill's sequence ends it, 0.1 s after the second";
}

TEST_F(ScorePulseTest, AFrameLongerThanTheRateClampsToTheTarget) {
    Start(1);
    Pulse(1.5f);
    engine.Step(0.1);  // 0.1 s x 30 = 3, clamped to 1
    // From a scale of 1, an unclamped factor of 3 would overshoot to 1 + 0.5 x 3 = 2.5.
    EXPECT_FLOAT_EQ(Scale().x, 1.5f);
}

class SlowMotionTest : public RunFixture {};

TEST_F(SlowMotionTest, StartsAtHalfSpeedAndSmoothsBackToFullTime) {
    Start(1);
    run->StartRoutine(run->DoSlowMotion());
    // No frame has been stepped yet: StartRoutine itself runs the routine up to its first wait, so
    // the slowdown applies at once.
    EXPECT_EQ(engine.time.timeScale, 0.5f);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, 0.01f);
    EXPECT_FLOAT_EQ(Music().pitch(), 0.5f);
    EXPECT_FLOAT_EQ(volume->vignette.intensity, 0.5f);
    // One second of game time at half speed is two seconds of real time.
    int frames = 0;
    // doSlowMotion stays false through the half-speed hold and turns true only when the recovery
    // begins. The cap of 200 frames keeps a flag that never rises from hanging the test.
    while (!run->doSlowMotion && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 2);
    EXPECT_EQ(engine.time.timeScale, 0.5f);

    // The first smoothing frame, worked by hand from the smooth damp rule with dt = 0.5 / 60.
    Frame();
    // The smooth time is 0.3 s, which gives x = 0.0556 and e = 0.946. The leading 0 in tmp is the
    // starting velocity, so the time scale moves only from 0.5 to about 0.5007 on this frame.
    const double dt = 0.5 / 60, omega = 2 / 0.3, x = omega * dt;
    const double e = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double tmp = (0 + omega * (0.5 - 1)) * dt;
    EXPECT_NEAR(engine.time.timeScale, 1 + (0.5 - 1 + tmp) * e, 1e-5);
    EXPECT_NEAR(volume->vignette.intensity, 0.28 + (0.5 - 0.28 + (omega * 0.22) * dt) * e, 1e-5);
    EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, 0.02f * engine.time.timeScale);
    EXPECT_FLOAT_EQ(Music().pitch(), engine.time.timeScale);

    float last = engine.time.timeScale;
    for (frames = 0; run->doSlowMotion && frames < 600; ++frames) {
        Frame();
        // The frame that clears the flag also jumps the scale from below 0.95 to exactly 1, so the
        // upper bound holds only while the flag is up.
        if (run->doSlowMotion) {
            EXPECT_GE(engine.time.timeScale, last);
            EXPECT_LT(engine.time.timeScale, 0.95f);
        }
        last = engine.time.timeScale;
    }
    EXPECT_FALSE(run->doSlowMotion);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.fixedDeltaTime, 0.02f);
    EXPECT_EQ(Music().pitch(), 1.0f);
    EXPECT_GT(volume->vignette.intensity, 0.28f) << "the vignette stays where its smoothing got to";
    EXPECT_LT(volume->vignette.intensity, 0.5f);
}

TEST_F(SlowMotionTest, PausingFreezesTheSmoothingAndResumingEndsItOnTheNextFrame) {
    Start(1);
    run->StartRoutine(run->DoSlowMotion());
    RunUntil([&] { return run->doSlowMotion; }, 3);
    Frames(5);
    run->PauseGame(true);
    Frames(30);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    EXPECT_TRUE(run->doSlowMotion);
    // Resuming writes a time scale of 1, not the value held before the pause. That is already past
    // the recovery's end point, so a single frame finishes it.
    run->PauseGame(false);
    Frame();
    EXPECT_FALSE(run->doSlowMotion);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(SlowMotionTest, AGameOverDuringTheRecoveryStillEndsAtPitchOne) {
    Start(1);
    run->StartRoutine(run->DoSlowMotion());
    RunUntil([&] { return run->doSlowMotion; }, 3);
    run->GameOver();
    // Forces the pitch away from 1 after the game over, so the 1 read below must have been written
    // later, while the recovery ran out.
    Music().SetPitch(0.5f);
    RunUntil([&] { return !run->doSlowMotion; }, 5);
    EXPECT_EQ(Music().pitch(), 1.0f);
}

class RunEndTest : public RunFixture {};

TEST_F(RunEndTest, GameOverStopsTheTimerAndSpawnersButNotTheRamps) {
    Start(1);
    RunFor(3);
    run->GameOver();
    EXPECT_EQ(run->gameState, GameState::GAMEOVER);
    const size_t enemies = Enemies().size();
    const float spawnTime = run->enemySpawnTime;
    // Longer than the 19 s a first raise can take and the 25 s between mini-bosses, so a timer or
    // spawner still running would show.
    RunFor(80);
    EXPECT_EQ(run->level, 1);
    EXPECT_EQ(Enemies().size(), enemies);
    EXPECT_LT(run->enemySpawnTime, spawnTime) << "the ramps run on until the scene closes";
}

TEST_F(RunEndTest, GameOverPutsTheSharedWeaponValuesBack) {
    Start(1);
    // These fields are static and outlive the run, so a boost left in them would still hold after
    // it ends.
    ShootBullet::fireRate = 7;  // a fire-rate boost running at the end
    ShootBullet::damage = 6;    // and a damage boost
    run->GameOver();
    EXPECT_EQ(ShootBullet::fireRate, 3.0f);
    EXPECT_EQ(ShootBullet::damage, 1.0f);
}

TEST_F(RunEndTest, EnableSuperPowerShowsItsGroupAndTheButtonPlaysTheClick) {
    Start(1);
    EXPECT_FALSE(hud.superPower->activeSelf());
    run->EnableSuperPower();
    EXPECT_TRUE(hud.superPower->activeSelf());
    run->PlayButtonSound();
    EXPECT_EQ(OneShots().back(), ClipName(Sound::ButtonClick));
}

}  // namespace
}  // namespace af::test
