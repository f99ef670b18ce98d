// Enemy guns: a shot every 2.5 s of game time from the enemy's position and rotation, the first one
// as soon as the clock is past 1 s, held only while the ship is down.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/EnemyFixture.h"

namespace af::test {
namespace {

class EnemyGun : public EnemyFixture {
protected:
    // Steps for a while and returns the game times at which shots appeared.
    std::vector<double> ShotTimesOver(double seconds) {
        std::vector<double> times;
        int seen = Count("shot");
        const double until = engine.time.time + seconds - 1e-9;
        while (engine.time.time < until) {
            Frame();
            int now = Count("shot");
            for (int k = seen; k < now; ++k) times.push_back(engine.time.time);
            seen = now;
        }
        return times;
    }
};

TEST_F(EnemyGun, FirstShotOnItsFirstFrameThenEveryTwoAndAHalfSeconds) {
    RunFor(1.5);  // the game clock is past the default first shot time
    GameObject* e = MakeEnemy({.shipType = 1, .attackRange = 100, .at = {6, 2, 0}, .rotation = 30, .shoots = true});
    const double born = engine.time.time;
    std::vector<double> times = ShotTimesOver(10.1);
    ASSERT_EQ(times.size(), 5u);
    for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], born + kFrame + 2.5 * double(k), 1e-6) << k;

    GameObject* shot = engine.FindGameObjectsWithTag("shot").back();
    EXPECT_EQ(shot->transform.position(), e->transform.position());
    EXPECT_FLOAT_EQ(shot->transform.rotationZ(), 30);
}

TEST_F(EnemyGun, ClockBelowOneSecondWaitsForTheDefaultDelay) {
    MakeEnemy({.shipType = 1, .attackRange = 100, .shoots = true});
    std::vector<double> times = ShotTimesOver(1.2);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 1.0, 1e-6);
}

TEST_F(EnemyGun, OnlyTheShipBeingDownHoldsFire) {
    struct Case {
        GameState state;
        int shots;  // over 6 s from the first frame
    };
    const Case cases[] = {{GameState::PLAY, 3}, {GameState::DEAD, 0}, {GameState::GAMEOVER, 3}, {GameState::MENU, 3}};
    RunFor(1.5);
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(int(c.state)));
        run->gameState = c.state;
        GameObject* e = MakeEnemy({.shipType = 1, .attackRange = 100, .shoots = true});
        EXPECT_EQ(ShotTimesOver(6).size(), size_t(c.shots));
        Destroy(e);
        Frame();
    }
}

TEST_F(EnemyGun, ReturningToPlayFiresAtOnceWhenTheShotIsOverdue) {
    RunFor(1.5);
    MakeEnemy({.shipType = 1, .attackRange = 100, .shoots = true});
    ASSERT_EQ(ShotTimesOver(0.5).size(), 1u);
    run->gameState = GameState::DEAD;
    EXPECT_TRUE(ShotTimesOver(4).empty());
    run->gameState = GameState::PLAY;
    std::vector<double> times = ShotTimesOver(3);
    ASSERT_EQ(times.size(), 2u);
    // Overdue: the first frame back fires, and the next comes 2.5 s after it.
    EXPECT_NEAR(times[1] - times[0], 2.5, 1e-6);
    EXPECT_LT(times[0] - (engine.time.time - 3), kFrame + 1e-6);
}

TEST_F(EnemyGun, NoBulletTemplateIsReportedOnce) {
    RunFor(1.5);
    GameObject* e = MakeEnemy({.shipType = 1, .attackRange = 100, .shoots = true});
    e->GetComponent<EnemyShoot>()->bullet = nullptr;
    RunFor(6);
    EXPECT_EQ(log.Count("has no bullet template"), 1);
}

}  // namespace
}  // namespace af::test
