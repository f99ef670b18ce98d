// The small components of spawned objects: the rising money marker, timed removal, the periodic
// shooting sound.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "content/prefabs/PickupPrefabs.h"
#include "player/PlayShootSound.h"
#include "player/SelfDestroy.h"

namespace af::test {
namespace {

class Effects : public ShipFixture {
protected:
    Effects() { StartRun(); }
};

TEST_F(Effects, TheMoneyMarkerRisesALittleUnderTwoHundredthsAFrameAndLeavesAfterOneAndAHalfSeconds) {
    GameObject* marker = engine.Instantiate(BuildMoneyDropPrefab(), {3, 4, 0}, 0);
    Ref<GameObject> alive(marker);
    Frame();  // its first frame
    const double t0 = engine.time.time;
    float last = marker->transform.position().y;
    for (int i = 0; i < 30; ++i) {
        Frame();
        const float y = marker->transform.position().y;
        EXPECT_GT(y - last, 0.015f);
        EXPECT_LT(y - last, 0.02f);
        last = y;
    }
    EXPECT_EQ(marker->transform.position().x, 3);
    AdvanceTo(t0 + 1.49);
    EXPECT_TRUE(alive);
    AdvanceTo(t0 + 1.51);
    EXPECT_FALSE(alive);
}

TEST_F(Effects, SelfDestroyRemovesItsObjectAndSwitchesItsColliderOffAfterATenth) {
    GameObject* o = engine.CreateGameObject("Effect");
    auto* trigger = o->AddComponent<BoxCollider2D>();
    auto* life = o->AddComponent<SelfDestroy>();
    life->boxCollider = trigger;
    life->timeDestroy = 0.5f;
    GameObject* plain = engine.CreateGameObject("Plain");
    plain->AddComponent<SelfDestroy>();  // no collider, the default second
    Ref<GameObject> a(o), b(plain);
    Frame();  // their first frame
    const double t0 = engine.time.time;
    AdvanceTo(t0 + 0.09);
    EXPECT_TRUE(trigger->enabled);
    AdvanceTo(t0 + 0.11);
    EXPECT_FALSE(trigger->enabled);
    AdvanceTo(t0 + 0.49);
    EXPECT_TRUE(a);
    AdvanceTo(t0 + 0.51);
    EXPECT_FALSE(a);
    AdvanceTo(t0 + 0.99);
    EXPECT_TRUE(b);
    AdvanceTo(t0 + 1.01);
    EXPECT_FALSE(b);
}

TEST_F(Effects, TheShootingSoundKeepsTheEnemyGunsBeatAndRestsWhileTheShipIsDown) {
    engine.CreateGameObject("Gun")->AddComponent<PlayShootSound>();
    std::vector<double> at;
    double firstBack = 0;  // the first frame in play after the rest
    for (int f = 0; f < 60 * 11; ++f) {
        const int before = Played(Sound::PeriodicShot);
        const bool resting = engine.time.time > 5 && engine.time.time < 7;
        if (!resting && run->gameState == GameState::DEAD) firstBack = -1;
        run->gameState = resting ? GameState::DEAD : GameState::PLAY;
        Frame();
        if (firstBack < 0) firstBack = engine.time.time;
        if (Played(Sound::PeriodicShot) > before) at.push_back(engine.time.time);
    }
    // At 1 and 3.5; 6 falls in the rest, so the sound comes on the first frame back, then every 2.5 s.
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[0], 1, 1e-9);
    EXPECT_NEAR(at[1], 3.5, 1e-9);
    EXPECT_EQ(at[2], firstBack);
    EXPECT_NEAR(at[3], at[2] + 2.5, 1e-6);
}

}  // namespace
}  // namespace af::test
