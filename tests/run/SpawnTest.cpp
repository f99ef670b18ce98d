// The two ramps and the two spawners: the spawn-rate ramp's end value and its wave pause drawn between
// 0.6 and the spawn time in either order, the variety ramp stopping at 5 and the pool of kinds it opens,
// the mini-boss every 25 s while the ship exists, and the spawn point around the ship.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "run/RunFixture.h"

namespace af::test {
namespace {

class SpawnTest : public RunFixture {};

TEST_F(SpawnTest, TheSpawnRateRampEndsJustAboveAThirdOfASecondAndLeavesLowStartsAlone) {
    struct Case {
        float start;
        float low, high;  // where the ramp must leave it
    };
    const Case cases[] = {{2.0f, 0.3f, 0.4f}, {0.45f, 0.34f, 0.36f}, {0.4f, 0.4f, 0.4f}, {0.1f, 0.1f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        spawnTime = c.start;
        Start(1);
        // 17 steps of at most 11 s take a 2 s start down to the end; look well past that.
        RunFor(230);
        EXPECT_GT(run->enemySpawnTime, c.low - (c.low == c.high ? 1e-6f : 0));
        EXPECT_LE(run->enemySpawnTime, c.high + 1e-6f);
    }
}

TEST_F(SpawnTest, TheWavePauseIsDrawnBetweenTheBoundsInEitherOrder) {
    struct Case {
        float spawnTime;
        float drawn;  // what the float draw asks for (the source clamps it into the bounds)
        double pause;
    };
    const Case cases[] = {{2.0f, -5, 0.6}, {2.0f, 5, 2.0}, {0.35f, -5, 0.35}, {0.35f, 5, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spawnTime << " drawn " << c.drawn);
        spawnTime = c.spawnTime;
        withShip = false;  // no spawn point draws: the only float draw is the pause
        Open(1);
        engine.random.ScriptFloats({c.drawn});
        Frame();
        const double first = engine.time.time;
        ASSERT_EQ(Enemies().size(), 1u);
        double second = RunUntil([&] { return Enemies().size() == 2; }, 3);
        EXPECT_NEAR(second - first, c.pause, 1.5 * kFrame);
    }
}

// The scene may open a run on an empty sky: the first wave enemy comes after the delay, the spawner
// runs as usual from then on.
TEST_F(SpawnTest, AFirstSpawnDelayPutsOffTheFirstWaveEnemyOnly) {
    spawnTime = 0.6f;  // every pause exactly 0.6 s
    Open(1);
    run->firstSpawnDelay = 3;
    Frame();
    const double opened = engine.time.time;
    const double first = RunUntil([&] { return !Enemies().empty(); }, 5);
    EXPECT_NEAR(first - opened, 3, 1.5 * kFrame);
    const double second = RunUntil([&] { return Enemies().size() == 2; }, 2);
    EXPECT_NEAR(second - first, 0.6, 1.5 * kFrame);
}

TEST_F(SpawnTest, TheVarietyRampOpensOneKindAtATimeAndStopsAtFive) {
    variate = 1;
    Open(1);
    ScriptEveryInt(0);  // every ramp wait at its shortest (20 s), every wave kind 0
    Frame();
    RunFor(19.5);
    EXPECT_EQ(run->enemyVariate, 1);
    EXPECT_EQ(CountKind(0), static_cast<int>(Enemies().size())) << "with one kind every wave enemy is kind 0";
    for (int expected = 2; expected <= 5; ++expected) {
        RunFor(20);
        EXPECT_EQ(run->enemyVariate, expected);
    }
    RunFor(200);
    EXPECT_EQ(run->enemyVariate, 5) << "5 fails the ramp's test: it never goes above";
}

TEST_F(SpawnTest, TheWavePoolIsTheFirstVariateKindsAndNeverTheMiniBoss) {
    struct Case {
        int variate;
        int drawn;
        int kind;
    };
    // Draws outside the range are clamped into it by the source: the kinds reachable are 0..variate-1.
    const Case cases[] = {{5, 99, 4}, {5, 2, 2}, {3, 99, 2}, {1, 99, 0}, {0, 99, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variate " << c.variate << " drawn " << c.drawn);
        variate = c.variate;
        withShip = false;
        Open(1);
        // The ramps' waits come first; a variate of 0 draws no kind at all, so its script is left over.
        engine.random.ScriptInts({5, 20, c.drawn});
        Frame();
        ASSERT_EQ(Enemies().size(), 1u);
        EXPECT_EQ(Enemies()[0]->name, "kind" + std::to_string(c.kind));
        engine.random.ClearScript();
    }
}

TEST_F(SpawnTest, TheMiniBossComesEveryTwentyFiveSecondsOnlyWhileTheShipExists) {
    Start(1);
    // The stage stays put, so no boss stage halts the spawners in the two minutes watched.
    run->StopRoutine(run->levelIncreaseHandle);
    RunFor(25 - 2 * kFrame);
    EXPECT_EQ(CountKind(5), 0);
    RunFor(3 * kFrame);
    EXPECT_EQ(CountKind(5), 1);
    RunFor(25);
    EXPECT_EQ(CountKind(5), 2);
    engine.Destroy(ship);
    Frame();
    const size_t before = Enemies().size();
    RunFor(60);
    EXPECT_EQ(CountKind(5), 2) << "no ship, no mini-boss";
    EXPECT_GT(Enemies().size(), before) << "the wave spawner goes on without a ship";
    for (GameObject* e : Enemies())
        if (e->transform.position() == Vector3{0, 0, 0}) return;
    ADD_FAILURE() << "without a ship the waves spawn at the origin";
}

TEST_F(SpawnTest, ASpawnPointLiesInTheDrawnQuadrantAtDepthOne) {
    shipAt = {3, -2, 0};
    Start(1);
    struct Case {
        int quadrant;
        float x, y;
    };
    const Case cases[] = {{0, 3 + 16.f, -2 + 21.f}, {1, 3 - 16.f, -2 + 21.f}, {2, 3 + 16.f, -2 - 21.f},
                          {3, 3 - 16.f, -2 - 21.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        engine.random.ClearScript();
        engine.random.ScriptInts({c.quadrant});
        engine.random.ScriptFloats({16, 21});
        Vector3 p = run->getRandomPos(15, 25);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, 1);
        EXPECT_EQ(engine.random.scriptedLeft(), 0u) << "one quadrant draw, then x, then y";
    }
    // Unscripted draws stay inside the band on each axis.
    engine.random.ClearScript();
    std::set<int> quadrants;
    for (int i = 0; i < 400; ++i) {
        Vector3 p = run->getRandomPos(10, 20);
        float dx = p.x - 3, dy = p.y + 2;
        EXPECT_GE(std::abs(dx), 10 - 1e-4f);
        EXPECT_LE(std::abs(dx), 20 + 1e-4f);
        EXPECT_GE(std::abs(dy), 10 - 1e-4f);
        EXPECT_LE(std::abs(dy), 20 + 1e-4f);
        quadrants.insert((dx > 0) + 2 * (dy > 0));
    }
    EXPECT_EQ(quadrants.size(), 4u);
    engine.Destroy(ship);
    Frame();
    engine.random.ClearScript();
    engine.random.ScriptInts({2});
    EXPECT_EQ(run->getRandomPos(15, 25), (Vector3{0, 0, 0}));
    EXPECT_EQ(engine.random.scriptedLeft(), 1u) << "no ship: nothing is drawn";
}

}  // namespace
}  // namespace af::test
