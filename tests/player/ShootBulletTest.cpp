// The ship's guns: bullet and missile intervals, rate changes, the explosive-bullet draw, explosive
// missiles, and holding fire outside play.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "player/BulletBehaviour.h"
#include "player/PlayerHoming.h"

namespace af::test {
namespace {

class ShipGuns : public ShipFixture {
protected:
    // Frames at which `sound` was played, counted from now, over `frames` frames.
    std::vector<int> ShotFrames(Sound sound, int frames, double dt = kFrame) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            const int before = Played(sound);
            Frame(dt);
            for (int n = Played(sound) - before; n > 0; --n) at.push_back(f);
        }
        return at;
    }
    static std::vector<int> Gaps(const std::vector<int>& at) {
        std::vector<int> gaps;
        for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
        return gaps;
    }
    bulletBehaviour* NewestBullet() const {
        bulletBehaviour* newest = nullptr;
        for (GameObject* o : engine.FindGameObjectsWithTag("playerBullet"))
            if (auto* b = o->GetComponent<bulletBehaviour>()) newest = b;
        return newest;
    }
};

TEST_F(ShipGuns, TheFirstBulletLeavesOnTheFirstFrameInPlay) {
    Launch();
    EXPECT_EQ(Played(Sound::BasicShot), 1);
    EXPECT_EQ(engine.FindGameObjectsWithTag("playerBullet").size(), 1u);
}

TEST_F(ShipGuns, BulletIntervalsFollowTheFireRate) {
    struct Case {
        float fireRate;
        double dt;
        int frames;  // between two bullets: the first frame at or after 1 / fireRate
    } cases[] = {{3, 1.0 / 60, 20}, {3, 1.0 / 30, 10}, {7, 1.0 / 70, 10}, {7, 1.0 / 60, 9}};
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fireRate << " per second at " << 1 / c.dt << " Hz");
        ShootBullet::fireRate = c.fireRate;
        ShotFrames(Sound::BasicShot, 2 * c.frames, c.dt);  // let a shot at the new rate be scheduled
        const std::vector<int> gaps = Gaps(ShotFrames(Sound::BasicShot, 6 * c.frames, c.dt));
        ASSERT_GE(gaps.size(), 5u);
        for (int g : gaps) EXPECT_EQ(g, c.frames);
    }
}

TEST_F(ShipGuns, ARateChangeTakesEffectFromTheNextShot) {
    Launch();  // a bullet on frame 0 at 3 per second: the next is due 20 frames later
    Frames(5);
    ShootBullet::fireRate = 7;
    std::vector<int> at = ShotFrames(Sound::BasicShot, 40);
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[0], 15);  // the scheduled time is not moved
    EXPECT_EQ(at[1] - at[0], 9);
    ShootBullet::fireRate = 3;
    at = ShotFrames(Sound::BasicShot, 50);
    ASSERT_GE(at.size(), 2u);
    EXPECT_LE(at[0], 9);  // still at the fast interval once more
    EXPECT_EQ(at[1] - at[0], 20);
}

struct MissileCase {
    int unlocked;  // the stored flag: only 1 counts
    float rate;    // the stored missile rate upgrade
    int frames;    // between missiles, 0 for none
};

void PrintTo(const MissileCase& c, std::ostream* os) {
    *os << "flag " << c.unlocked << ", rate " << c.rate;
}

class ShipMissiles : public ShipGuns, public ::testing::WithParamInterface<MissileCase> {};

TEST_P(ShipMissiles, FlyOnlyWhenBoughtAtTheMissileRate) {
    const MissileCase& c = GetParam();
    PlayerPrefs::SetInt("MISSILE_UNLOCKED", c.unlocked);
    PlayerPrefs::SetFloat("MISSILE_RATE_UPGRADE", c.rate);
    Launch();
    EXPECT_EQ(ShootBullet::missileFireRate, c.rate);
    const std::vector<int> at = ShotFrames(Sound::MissileLaunch, 3 * std::max(c.frames, 20) + 1);
    if (c.frames == 0) {
        EXPECT_TRUE(at.empty());
        EXPECT_EQ(Played(Sound::MissileLaunch), 0);
        return;
    }
    EXPECT_EQ(Played(Sound::MissileLaunch), 4);  // the first on the first frame, then three more
    EXPECT_EQ(at, (std::vector<int>{c.frames, 2 * c.frames, 3 * c.frames}));
    // One launcher: the added gun stages fire bullets only.
    pc->ShipUpgrade();
    pc->ShipUpgrade();
    pc->ShipUpgrade();
    EXPECT_EQ(ShotFrames(Sound::MissileLaunch, c.frames).size(), 1u);
}

TEST_F(ShipGuns, AMissileRateChangeTakesEffectFromTheNextMissile) {
    PlayerPrefs::SetInt("MISSILE_UNLOCKED", 1);
    Launch();  // a missile on the first frame; the next is due a second later
    Frames(10);
    ShootBullet::missileFireRate = 4;
    const std::vector<int> at = ShotFrames(Sound::MissileLaunch, 80);
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[0], 50);  // still on the old schedule
    EXPECT_EQ(at[1] - at[0], 15);
    EXPECT_EQ(at[2] - at[1], 15);
}

INSTANTIATE_TEST_SUITE_P(Ship, ShipMissiles,
                         ::testing::Values(MissileCase{1, 1, 60}, MissileCase{1, 2.5f, 24}, MissileCase{0, 1, 0},
                                           MissileCase{2, 1, 0}));

TEST_F(ShipGuns, ShotsLeaveTheMuzzleAlongTheAimAndMissilesExplodeWhenBought) {
    PlayerPrefs::SetInt("MISSILE_UNLOCKED", 1);
    PlayerPrefs::SetInt("EXPLOSIVE_MISSILE_UNLOCKED", 1);
    PlayerPrefs::SetFloat("EXPLOSIVE_RADIUS_UPGRADE", 1.5f);
    device.next.rightStick = {1, 0};  // aiming right from the first frame
    Launch({3, 4, 0});
    const Vector3 muzzle = ship.shootPoints[0]->transform.position();
    EXPECT_NEAR(muzzle.x, 3.5f, 1e-4f);  // half a unit out along the aim
    EXPECT_NEAR(muzzle.y, 4, 1e-4f);
    PlayerHoming* missile = nullptr;
    bulletBehaviour* bullet = nullptr;
    for (GameObject* o : engine.FindGameObjectsWithTag("playerBullet")) {
        if (auto* m = o->GetComponent<PlayerHoming>()) missile = m;
        if (auto* b = o->GetComponent<bulletBehaviour>()) bullet = b;
    }
    ASSERT_NE(missile, nullptr);
    ASSERT_NE(bullet, nullptr);
    // The bullet flies along its right axis, turned like the muzzle; the missile is turned like the gun.
    EXPECT_NEAR(bullet->transform().right().x, 1, 1e-4f);
    EXPECT_NEAR(missile->transform().up().x, 1, 1e-4f);
    EXPECT_EQ(bullet->transform().position(), muzzle);
    EXPECT_EQ(missile->transform().position(), muzzle);
    EXPECT_TRUE(missile->doExplosion);
    EXPECT_EQ(missile->explosionRadiusUpgrade, (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(Played(Sound::MissileLaunch), 1);
}

TEST_F(ShipGuns, TheExplosiveBulletDraw) {
    struct Case {
        float upgrade, baseRate;
        int draw;  // the whole number drawn from 0 to 99
        bool explosive;
    } cases[] = {
        {1, 0, 0, true},     {1, 0, 1, false},  {1, 0, 99, false},  // the defaults: 1 in 100
        {0, 0, 0, false},                                          // a sum of 0: never
        {60, 40, 99, true},  {100, 0, 99, true},                   // a sum of 100: always
        {2.5f, 0, 2, true},  {2.5f, 0, 3, false},
    };
    PlayerPrefs::SetFloat("EXPLOSIVE_RADIUS_UPGRADE", 1.25f);
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upgrade << " + " << c.baseRate << " against " << c.draw);
        pc->playerUpgrade.explosiveBulletRateUpgrade = c.upgrade;
        pc->explosiveBulletRate = c.baseRate;
        engine.random.ScriptInts({c.draw});
        ASSERT_EQ(ShotFrames(Sound::BasicShot, 20).size(), 1u);
        EXPECT_EQ(engine.random.scriptedLeft(), 0u);
        const bulletBehaviour* b = NewestBullet();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->doExplosion, c.explosive);
        if (c.explosive) {
            EXPECT_EQ(b->explosionRadiusUpgrade, (Vector3{1.25f, 1.25f, 1.25f}));
        }
    }
}

TEST_F(ShipGuns, GunsHoldFireOutsidePlayAndCatchUpAtOnce) {
    Launch();
    for (GameState held : {GameState::DEAD, GameState::GAMEOVER}) {
        run->gameState = held;
        EXPECT_TRUE(ShotFrames(Sound::BasicShot, 45).empty());
        run->gameState = GameState::PLAY;
        EXPECT_EQ(ShotFrames(Sound::BasicShot, 1).size(), 1u);  // the overdue shot leaves on the first frame back
    }
}

TEST_F(ShipGuns, EveryShownGunStageFiresOnItsOwnSchedule) {
    Launch();
    const int volley[] = {1, 3, 5, 7};  // bullets per volley with 1 to 4 stages
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(ShotFrames(Sound::BasicShot, 20).size(), size_t(volley[level - 1])) << "stages: " << level;
        pc->ShipUpgrade();
        Frame();  // a new stage fires at once, off the beat of the others
    }
}

}  // namespace
}  // namespace af::test
