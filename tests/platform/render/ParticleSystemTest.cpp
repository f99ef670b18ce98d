/*
 * Steps an Engine by hand and counts live particles, so emission, lifetime, speed and looping over
 * child effects are checked in game time with no renderer. The fixture's Make gives a system that
 * waits for Play and whose particles outlive the runs, and Run advances the engine in 20 ms
 * frames. A test sets up bursts or a rate, calls Play, runs, then reads particleCount or
 * particles. Emission also depends on the program-wide quality level, so a fixture member puts the
 * high preset back around each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"

namespace af::test {
namespace {

class ParticleFixture : public ::testing::Test {
protected:
    // playOnAwake is cleared before the first Step, so nothing is emitted until a test calls Play.
    // The ten-second lifetime keeps counts from falling unless a test shortens it; a parent makes
    // the system part of a larger effect.
    ParticleSystem* Make(GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject("Effect", parent);
        ParticleSystem* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startLifetimeMin = ps->startLifetimeMax = 10;
        return ps;
    }
    void Run(double seconds, double frame = 1.0 / 50) {
        // The margin of 1e-9 absorbs rounding: ten additions of 0.02 may land just under 0.2, and
        // without it Run(0.2) could take an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += frame) engine.Step(frame);
    }
    QualityReset quality;
    Engine engine;
};

TEST_F(ParticleFixture, BurstsFireAtTheirTimesAfterPlay) {
    ParticleSystem* ps = Make();
    ps->bursts = {{0.5f, 5}, {0, 10}};  // out of order on purpose
    Run(0.2);
    EXPECT_EQ(ps->particleCount(), 0);  // nothing before Play
    ps->Play();
    Run(0.02);
    EXPECT_EQ(ps->particleCount(), 10);
    // Game time since Play is now about 0.42, short of the second burst; the next 0.1 takes it
    // past 0.5.
    Run(0.4);
    EXPECT_EQ(ps->particleCount(), 10);
    Run(0.1);
    EXPECT_EQ(ps->particleCount(), 15);
    Run(1);
    EXPECT_FALSE(ps->isPlaying());  // a one-second system ends; its particles live on
    EXPECT_EQ(ps->particleCount(), 15);
}

TEST_F(ParticleFixture, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->startLifetimeMin = 0.3f;
    ps->startLifetimeMax = 0.5f;
    ps->bursts = {{0, 40}};
    ps->Play();
    // At 0.28 even the shortest life, 0.3, is not over; at 0.40 some are past theirs; at 0.54 the
    // longest, 0.5, has ended too.
    Run(0.28);
    EXPECT_EQ(ps->particleCount(), 40);
    Run(0.12);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 40);
    Run(0.14);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, DensityScalesEveryEmission) {
    struct Case {
        int level;
        int burst, bursts;
        int expected;
    } cases[] = {
        {2, 100, 1, 100}, {1, 100, 1, 70}, {0, 100, 1, 35},
        {0, 10, 3, 10},  // 3.5 per burst: the fraction carries, so three bursts give ten, not nine
    };
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        ParticleSystem* ps = Make();
        // Well above the largest burst, so the cap cannot hide a wrong density.
        ps->maxParticles = 1000;
        for (int i = 0; i < c.bursts; ++i) ps->bursts.push_back({0.1f * float(i), c.burst});
        ps->Play();
        Run(0.5);
        EXPECT_EQ(ps->particleCount(), c.expected) << "level " << c.level << " burst " << c.burst;
    }
}

TEST_F(ParticleFixture, RateEmitsPerSecondOfGameTimeAndPausesWithTime) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 50;
    // Emission needs 1.5 seconds of game time here, so the system must last longer than that. At
    // 50 a second and 50 steps a second, one particle is due each step.
    ps->duration = 2;
    ps->Play();
    Run(1);
    EXPECT_EQ(ps->particleCount(), 50);
    engine.time.timeScale = 0;
    Run(0.5);
    EXPECT_EQ(ps->particleCount(), 50);
    engine.time.timeScale = 0.5f;
    Run(1);  // half a second of game time
    EXPECT_EQ(ps->particleCount(), 75);
}

TEST_F(ParticleFixture, ParticlesFlyAtTheirSpeedWithinTheSpread) {
    ParticleSystem* ps = Make();
    ps->gameObject->transform.localPosition = {4, -2, 0};
    ps->startSpeedMin = 2;
    ps->startSpeedMax = 3;
    ps->spreadDegrees = 90;  // a quarter circle about up
    ps->bursts = {{0, 200}};
    ps->Play();
    // The first step fires the burst; the flight measured is the half second after it, so speeds
    // of 2 to 3 give distances of 1 to 1.5.
    Run(0.02);
    Run(0.5);
    ASSERT_EQ(ps->particleCount(), 200);
    for (const ParticleSystem::Particle& p : ps->particles()) {
        const Vector2 d = p.position - Vector2{4, -2};
        EXPECT_GE(d.magnitude(), 2 * 0.5f - 1e-3f);
        EXPECT_LE(d.magnitude(), 3 * 0.5f + 1e-3f);
        EXPECT_GE(d.y, std::abs(d.x) - 1e-3f);  // within 45 degrees of up
    }
}

TEST_F(ParticleFixture, PlayWithChildrenStartsTheWholeEffect) {
    ParticleSystem* root = Make();
    ParticleSystem* child = Make(root->gameObject);
    ParticleSystem* grandchild = Make(child->gameObject);
    for (ParticleSystem* ps : {root, child, grandchild}) ps->bursts = {{0, 3}};
    root->Play(false);
    Run(0.1);
    EXPECT_EQ(root->particleCount(), 3);
    EXPECT_EQ(child->particleCount(), 0);
    // Playing the root again adds a second burst to its three living particles, hence six, while
    // the two below it fire their first.
    root->Play(true);
    Run(0.1);
    EXPECT_EQ(root->particleCount(), 6);
    EXPECT_EQ(child->particleCount(), 3);
    EXPECT_EQ(grandchild->particleCount(), 3);
    root->Stop(true);
    EXPECT_FALSE(grandchild->isPlaying());
}

TEST_F(ParticleFixture, PlayOnAwakeStartsOnTheFirstFrameAndTheCapHolds) {
    GameObject* o = engine.CreateGameObject("Effect");
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->maxParticles = 25;
    ps->bursts = {{0, 20}, {0.1f, 20}};
    ps->startLifetimeMin = ps->startLifetimeMax = 5;
    // Read before anything is emitted; an unchanged capacity after the bursts shows the vector did
    // not grow. The second burst has room for 5 of its 20.
    const size_t capacity = ps->particles().capacity();
    Run(0.3);
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_EQ(ps->particles().capacity(), capacity);  // the pool was sized up front
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace af::test
