// The gameplay scene's enemy templates, built from the game's own data assets: every kind is a
// working enemy (stats, movement, health, the sprite the flash needs), homing kinds have their body,
// and the guns fire volleys of enemy bullets that fly out and clear away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/data/EnemyAssets.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "enemies/EnemyFixture.h"
#include "player/BulletBehaviour.h"

namespace af::test {
namespace {

class EnemyKinds : public EnemyFixture {
protected:
    EnemyKinds() : assets(LoadEnemyAssets()), prefabs(BuildEnemyPrefabs(assets)) {
        player->GetComponent<BoxCollider2D>()->enabled = false;
    }
    std::vector<EnemyAssetRef> assets;
    std::vector<PrefabRef> prefabs;
};

TEST_F(EnemyKinds, EveryKindIsAWorkingEnemyOfItsAsset) {
    ASSERT_EQ(prefabs.size(), size_t(kEnemyAssetCount));
    for (int i = 0; i < kEnemyAssetCount; ++i) {
        SCOPED_TRACE(assets[size_t(i)]->name);
        GameObject* e = engine.Instantiate(prefabs[size_t(i)], {30, 0, 1}, 0);
        Frame();
        EXPECT_EQ(e->tag, "Enemy");
        auto* stats = e->GetComponent<EnemyStats>();
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->shipType, assets[size_t(i)]->shipType);
        EXPECT_EQ(stats->scoreValue, assets[size_t(i)]->scoreValue);
        auto* health = e->GetComponent<EnemyHealth>();
        ASSERT_NE(health, nullptr);
        EXPECT_TRUE(health->sr);
        EXPECT_GT(health->health, 0);
        EXPECT_TRUE(health->particleDead);
        auto* move = e->GetComponent<EnemyController>();
        ASSERT_NE(move, nullptr);
        // The ship flies at 8: a moving player can always open a gap.
        EXPECT_GT(move->speed, 0);
        EXPECT_LT(move->speed, 8);
        if (stats->shipType == 2) {
            EXPECT_TRUE(move->rb);
        }
        EXPECT_EQ(e->GetComponent<EnemyShoot>() != nullptr, EnemyTemplates()[size_t(i)].shoots);

        health->Dead();
        EXPECT_NE(engine.Find("EnemyDeath " + assets[size_t(i)]->name), nullptr);
        Frame();
    }
}

TEST_F(EnemyKinds, AVolleyRingsOutFromTheGunAndClearsAway) {
    RunFor(1.1);
    for (int i = 0; i < kEnemyAssetCount; ++i) {
        const EnemyTemplate& kind = EnemyTemplates()[size_t(i)];
        if (!kind.shoots) continue;
        SCOPED_TRACE(assets[size_t(i)]->name);
        // With the run over and no leave direction it stands still, and still fires.
        run->gameState = GameState::GAMEOVER;
        GameObject* e = engine.Instantiate(prefabs[size_t(i)], {0, 60, 0}, 0);
        e->GetComponent<EnemyController>()->randomDir = 5;
        const int shotSounds = Played(Sound::PeriodicShot);
        Frame();
        auto bullets = engine.FindGameObjectsWithTag("enemyBullet");
        ASSERT_EQ(bullets.size(), size_t(kind.volley.bullets));
        EXPECT_EQ(Played(Sound::PeriodicShot), shotSounds + 1) << "the enemy shot sound goes with the volley";
        std::vector<Ref<GameObject>> flying;
        for (GameObject* b : bullets) {
            // Each flies on its own: no holder is left behind.
            EXPECT_EQ(b->parent(), nullptr);
            EXPECT_NE(b->GetComponent<Rigidbody2D>(), nullptr);
            ASSERT_NE(b->GetComponent<bulletBehaviour>(), nullptr);
            flying.emplace_back(b);
        }
        EXPECT_EQ(engine.Find("Volley " + assets[size_t(i)]->name), nullptr);
        Frames(10);
        for (size_t k = 0; k < bullets.size(); ++k) {
            const float a = (kind.volley.firstAngle + 360.f * float(k) / float(kind.volley.bullets)) * 0.017453292f;
            const Vector3 p = bullets[k]->transform.position();
            // Out from the muzzle, then 10 frames of 0.02 s in flight, each along its own bearing.
            const float out = kind.volley.muzzle + kind.volley.bulletSpeed * 0.2f;
            EXPECT_NEAR(p.x, std::cos(a) * out, 0.02f) << k;
            EXPECT_NEAR(p.y - 60, std::sin(a) * out, 0.02f) << k;
        }
        Destroy(e);
        RunFor(4.1);
        for (auto& b : flying) EXPECT_FALSE(b) << "a bullet outlived its 4 s";
        EXPECT_TRUE(engine.FindGameObjectsWithTag("enemyBullet").empty());
    }
}

// The guns grow with the stage: an enemy arriving at a stage fires its share of the full volley from
// the step covering that stage, keeps that gun when the stage rises, and never fires an empty ring.
TEST_F(EnemyKinds, AGunFiresTheVolleyOfTheStageItArrivedAt) {
    const std::vector<VolleyStep> ramp = {{1, 0.01f, 0.5f}, {3, 0.5f, 0.75f}, {6, 1, 1}};
    const std::vector<PrefabRef> ramped = BuildEnemyPrefabs(assets, ramp);
    RunFor(1.1);
    run->gameState = GameState::GAMEOVER;  // no leave direction: it stands still and fires
    const VolleyShape full = EnemyTemplates()[0].volley;
    struct Case {
        int stage, bullets;
        float speed;
    };
    const Case cases[] = {{1, 1, full.bulletSpeed * 0.5f}, {2, 1, full.bulletSpeed * 0.5f},
                          {3, full.bullets / 2, full.bulletSpeed * 0.75f}, {5, full.bullets / 2, full.bulletSpeed * 0.75f},
                          {6, full.bullets, full.bulletSpeed}, {40, full.bullets, full.bulletSpeed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        run->level = c.stage;
        GameObject* e = engine.Instantiate(ramped[0], {0, 60, 0}, 0);
        e->GetComponent<EnemyController>()->randomDir = 5;
        Frame();
        auto bullets = engine.FindGameObjectsWithTag("enemyBullet");
        ASSERT_EQ(bullets.size(), size_t(c.bullets));
        EXPECT_FLOAT_EQ(bullets[0]->GetComponent<bulletBehaviour>()->bulletSpeed, c.speed);
        for (GameObject* b : bullets) Destroy(b);
        // A raise while it lives changes nothing: its next volley is the one it came with.
        run->level = c.stage + 10;
        RunFor(2.55);
        EXPECT_EQ(engine.FindGameObjectsWithTag("enemyBullet").size(), size_t(c.bullets));
        for (GameObject* b : engine.FindGameObjectsWithTag("enemyBullet")) Destroy(b);
        Destroy(e);
        Frame();
    }
}

}  // namespace
}  // namespace af::test
