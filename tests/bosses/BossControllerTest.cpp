// The boss base: hit points and the bar, the three contacts, and the death sequence (eight bursts with
// their sounds, twenty shakes left and down only, the final explosion in the boss's colour, the rewards,
// the screen lasers hidden, one report to the run, the boss removed).
#include <gtest/gtest.h>

#include <set>

#include "bosses/BossFixture.h"

namespace af::test {
namespace {

class BossControllerTest : public BossFixture {
protected:
    // A ship boss at stage 1 that has had its first frame, far from the stand-in ship.
    BossShip* Boss() {
        BossShip* boss = MakeBoss<BossShip>(1, {0, 40, 0});
        Frame();
        boss->speed = 0;  // holds still, fires nothing: only the base's behaviour shows
        boss->basicAttackTimer = boss->attackMovesetTimer = 1e9f;
        boss->transform().SetPosition({0, 40, 0});
        return boss;
    }
    // Steps until the boss object is gone (or 3 s pass), noting its position each frame.
    std::vector<Vector3> RunDeath(GameObject* boss) {
        std::vector<Vector3> at;
        Ref<GameObject> ref(boss);
        const double until = engine.time.time + 3;
        while (ref && engine.time.time < until) {
            at.push_back(ref->transform.position());
            Frame();
        }
        return at;
    }
};

TEST_F(BossControllerTest, HitPointsMoveTheBarAndReachingZeroStartsTheDeathOnce) {
    struct Case {
        float to;
        bool dies;
    };
    for (Case c : {Case{0.5f, false}, Case{0, true}, Case{-3, true}}) {
        SCOPED_TRACE(c.to);
        BossShip* boss = Boss();
        boss->maxHP = 10;
        boss->SetHp(c.to * 10);
        EXPECT_FLOAT_EQ(hud->bossHPBar->fillAmount, c.to);
        EXPECT_EQ(boss->isDead, c.dies);
        if (!c.dies) {
            engine.Destroy(boss->gameObject);
            Frame();
            continue;
        }
        // Later hits still move the bar, but start nothing more.
        boss->SetHp(-5);
        EXPECT_FLOAT_EQ(hud->bossHPBar->fillAmount, -0.5f);
        RunDeath(boss->gameObject);
        EXPECT_EQ(run->totalBossKills, c.to == 0 ? 1 : 2);
    }
    EXPECT_EQ(Played(Sound::BossExplosion), 16) << "eight bursts for each of the two deaths";
}

TEST_F(BossControllerTest, ContactsCostABulletAThirdOrFiveBullets) {
    struct Case {
        const char* tag;
        float left;  // share of maxHP after one contact, from full
        bool removesIt;
    };
    ShootBullet::damage = 2;
    for (Case c : {Case{"playerBullet", 1 - 2.f / 100, true}, Case{"Player", 1 - 0.33f, false},
                   Case{"instakill", 1 - 10.f / 100, false}}) {
        SCOPED_TRACE(c.tag);
        BossShip* boss = Boss();
        boss->hp = boss->maxHP = 100;
        GameObject* other = MakeTagged(c.tag, boss->transform().position(), {0.5f, 0.5f});
        Ref<GameObject> ref(other);
        Frames(2);
        EXPECT_NEAR(boss->hp, c.left * 100, 1e-3);
        EXPECT_EQ(!ref, c.removesIt);
        if (ref) engine.Destroy(other);
        engine.Destroy(boss->gameObject);
        Frame();
    }
    // A third or less left: one ram kills.
    BossShip* boss = Boss();
    boss->maxHP = 100;
    boss->hp = 100 * 0.33f;
    MakeTagged("Player", boss->transform().position(), {0.5f, 0.5f});
    Frames(2);
    EXPECT_TRUE(boss->isDead);
}

TEST_F(BossControllerTest, TheDeathShakesLeftAndDownPaysTheSameWithOrWithoutParticlesAndHidesTheLasers) {
    int64_t scores[2];
    int32_t coins[2];
    for (bool particles : {true, false}) {
        SCOPED_TRACE(particles);
        record->doParticle = particles;
        audio->calls.clear();
        run->score = 0;
        run->in_Game_Money = 0;
        BossShip* boss = Boss();
        boss->currentColor = Color::FromRGBA8(10, 200, 30);
        const Vector3 deadPos = boss->transform().position();
        run->laserPoints[0]->SetActive(true);
        run->laserPoints[1]->SetActive(true);
        boss->SetHp(0);
        EXPECT_FALSE(boss->col->enabled) << "nothing hits a dying boss";
        std::vector<Vector3> at = RunDeath(boss->gameObject);
        EXPECT_TRUE(engine.FindGameObjectsWithTag("Boss").empty());
        EXPECT_EQ(Played(Sound::BossExplosion), 8);
        std::set<float> dx, dy;
        for (const Vector3& p : at) dx.insert(p.x - deadPos.x), dy.insert(p.y - deadPos.y);
        for (float d : dx) EXPECT_TRUE(d == 0 || d == -1) << d;
        for (float d : dy) EXPECT_TRUE(d == 0 || d == -1) << d;
        EXPECT_GE(at.size(), 20u) << "twenty shakes, one a frame";
        EXPECT_FALSE(Laser(0)->activeSelf());
        EXPECT_FALSE(Laser(1)->activeSelf());
        EXPECT_EQ(run->totalBossKills, particles ? 1 : 2);
        scores[particles ? 0 : 1] = run->score;
        coins[particles ? 0 : 1] = run->in_Game_Money;
        // The explosion wears the boss's colour, children and all.
        GameObject* explosion = engine.Find("BossExplosion");
        EXPECT_EQ(explosion != nullptr, particles);
        if (explosion) {
            EXPECT_EQ(explosion->GetComponent<ParticleSystem>()->startColor, Color::FromRGBA8(10, 200, 30));
            ASSERT_FALSE(explosion->children().empty());
            for (GameObject* child : explosion->children())
                EXPECT_EQ(child->GetComponent<ParticleSystem>()->startColor, Color::FromRGBA8(10, 200, 30));
            engine.Destroy(explosion);
        }
    }
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(coins[0], coins[1]);
    // Stage 1: the template's coins and score grown by 1.1 and cut to whole numbers.
    EXPECT_EQ(coins[0], int32_t(1.1f * float(ShipBossValues().money)));
    EXPECT_EQ(scores[0], int64_t(1.1f * float(ShipBossValues().score)));
}

}  // namespace
}  // namespace af::test
