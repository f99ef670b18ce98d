// The ship boss: its name and colour, the sweep that turns at a border point within the same frame, the
// homing bullet a second, and the spin that sprays from its shot points and drifts onto the centre point
// only from within 1 unit.
#include <gtest/gtest.h>

#include <set>

#include "bosses/BossFixture.h"
#include "enemies/HomingBullet.h"

namespace af::test {
namespace {

class BossShipTest : public BossFixture {
protected:
    BossShip* Ready(Vector3 at = {0, 10, 0}) {
        BossShip* boss = MakeBoss<BossShip>(5, at);
        Frame();
        boss->enabled = false;  // the test takes the per-frame steps itself
        boss->transform().SetPosition(at);
        return boss;
    }
};

TEST_F(BossShipTest, AOneEntryNameListNamesEveryBossAndTheColourStillVaries) {
    run->bosses[0]->Edit<BossShip>("one name", [](BossShip& b) { b.names = {"TESTING"}; });
    std::set<uint32_t> colours;
    for (int i = 0; i < 40; ++i) {
        BossShip* boss = Ready();
        EXPECT_EQ(hud->bossNameUI->text, "SHIP OF TESTING");
        EXPECT_EQ(boss->name, "TESTING");
        EXPECT_EQ(boss->bossSR->color, boss->currentColor);
        bool listed = false;
        for (const Color& c : boss->bossColors) listed |= c == boss->currentColor;
        EXPECT_TRUE(listed);
        colours.insert(uint32_t(boss->currentColor.r * 255) << 16 | uint32_t(boss->currentColor.g * 255) << 8 |
                       uint32_t(boss->currentColor.b * 255));
        // Grown with the stage at its first frame: stage 5 is 1.1^5.
        EXPECT_NEAR(boss->maxHP, ShipBossValues().hp * 1.61051f, 1e-2);
        EXPECT_EQ(boss->hp, boss->maxHP);
        engine.Destroy(boss->gameObject);
        Frame();
    }
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(BossShipTest, AtTheRightPointItTurnsAndAlreadyMovesLeftInTheSameFrame) {
    BossShip* boss = Ready({22, 10, 0});  // 2 units right of the right point
    boss->moveRight = true;
    boss->basicAttackTimer = 100;
    boss->Movement();
    EXPECT_FALSE(boss->moveRight);
    const float afterRight = 22 + (20 - 22) * (boss->speed * float(kFrame));
    EXPECT_LT(boss->transform().position().x, afterRight) << "eased toward the left point as well";
    // Far from both points it simply keeps going.
    boss->transform().SetPosition({0, 10, 0});
    boss->Movement();
    EXPECT_FALSE(boss->moveRight);
    EXPECT_LT(boss->transform().position().x, 0);
}

TEST_F(BossShipTest, ItFiresAHomingBulletEverySecondWhileSweeping) {
    player->transform.localPosition = {0, -60, 0};  // out of reach: the bullets home in but live on
    BossShip* boss = Ready();
    boss->enabled = true;
    boss->attackMovesetTimer = 1e9f;  // no spin
    boss->basicAttackTimer = -1;
    RunFor(5 - kFrame / 2);
    EXPECT_EQ(Played(Sound::MissileLaunch), 5);
    int homing = 0;
    for (GameObject* o : engine.FindGameObjectsWithTag("enemyBullet")) homing += o->GetComponent<HomingBullet>() != nullptr;
    EXPECT_EQ(homing, 5);
}

TEST_F(BossShipTest, TheSpinDriftsOntoTheCentreOnlyFromWithinOneUnitAndSpraysUntilItEnds) {
    struct Case {
        float away;
        bool drifts;
    };
    for (Case c : {Case{0.6f, true}, Case{0.99f, true}, Case{1.2f, false}, Case{8, false}}) {
        SCOPED_TRACE(c.away);
        audio->calls.clear();
        BossShip* boss = Ready({c.away, 0, 0});
        boss->attackMovesetTimer = 0;  // the spin starts at the next step
        boss->AttackMoveset();
        ASSERT_EQ(boss->_movePattern, movePattern::spinShoot);
        double spun = 0;
        while (boss->_movePattern == movePattern::spinShoot && spun < 12) {
            boss->AttackMoveset();
            boss->SpinShoot();
            Frame();
            spun += kFrame;
        }
        EXPECT_NEAR(spun, 10, 2 * kFrame) << "a spin lasts ten seconds";
        const float x = boss->transform().position().x;
        if (c.drifts)
            EXPECT_LT(x, 0.05f);
        else
            EXPECT_EQ(x, c.away);
        // One shot with its sound at random gaps of at most 0.08 s.
        EXPECT_GE(Played(Sound::PeriodicShot), int(10 / 0.08));
        engine.Destroy(boss->gameObject);
        for (GameObject* o : engine.FindGameObjectsWithTag("enemyBullet")) engine.Destroy(o);
        Frame();
    }
}

}  // namespace
}  // namespace af::test
