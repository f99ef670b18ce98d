// Enemy health and death: hits and the flash, the kill with every reward in its order and its
// single-precision arithmetic, the drop chance, the super-power charge, the boss-stage clear, the
// death burst, and the deaths that credit nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "enemies/EnemyFixture.h"

namespace af::test {
namespace {

// Drives enemies through hits, kills, mass clears and culling, then compares the run's counters,
// HUD labels, sounds and spawned objects with worked values. A typical test readies an enemy,
// queues the random draws its death will take, triggers the death directly or through a physics
// contact, and reads the rewards before stepping a frame, because credit is given inside the call
// while removal shows only after the frame. The run, the HUD, the scripted draws and the static
// bullet damage are shared by the cases of a table, so each loop resets what it touches and clears
// leftover draws.
class EnemyDeath : public EnemyFixture {
protected:
    EnemyHealth* Health(GameObject* e) { return e->GetComponent<EnemyHealth>(); }
    // An enemy that has had its first frame, standing still well away from the ship.
    GameObject* Ready(EnemyRecipe recipe = {}) {
        // Overrides whatever speed the recipe carries, so the enemy is still exactly at its
        // starting point when it dies; the pickup and burst tests compare positions for equality.
        recipe.speed = 0;
        GameObject* e = MakeEnemy(recipe);
        Frame();
        return e;
    }
    // Scripts the draws of one kill: the score pulse size, the drop roll, and when given the drop index
    // and the super-power charge.
    void ScriptKill(float pulse, int roll, int index = -1, float charge = -1) {
        engine.random.ScriptFloats({pulse});
        engine.random.ScriptInts({roll});
        // Zero is a valid template index, so a negative value is what marks the draw as left out;
        // the charge below works the same way.
        if (index >= 0) engine.random.ScriptInts({index});
        if (charge >= 0) engine.random.ScriptFloats({charge});
    }
    std::string CoinLabel() const { return hud->in_Game_MoneyUI->text; }
    std::string ScoreLabel() const { return hud->scoreUI->text; }
};

TEST_F(EnemyDeath, HitPointsAreFixedOnTheFirstFrameFromTheStageOfThatMoment) {
    run->level = 3;
    GameObject* e = Ready({.health = 10});
    // Stage 3 with the run's 0.1 multiplier compounds three times: 1.1 x 1.1 x 1.1 = 1.331, so 10
    // hit points become 13.31.
    EXPECT_NEAR(Health(e)->health, 10 * 1.331f, 1e-4f);
    // A jump in stage after the first frame would show here if the hit points were worked out
    // again on later frames.
    run->level = 30;
    Frames(3);
    EXPECT_NEAR(Health(e)->health, 10 * 1.331f, 1e-4f);
    // Unlike the hit points, the stored score value stays at the asset's 100; growth for the stage
    // enters only when a kill is credited.
    EXPECT_EQ(Health(e)->scoreValue, 100);
}

TEST_F(EnemyDeath, AHitFlashesAndOnlyDamageReachingZeroKills) {
    struct Case {
        float damage;
        int hits;
        bool dies;
    };
    // Stage 0: no growth, so the hit points are the asset's 2.
    const Case cases[] = {{2, 1, true}, {1, 2, true}, {1.999f, 1, false}, {0.5f, 3, false}, {0.5f, 4, true}};
    run->level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("damage " + std::to_string(c.damage) + " x " + std::to_string(c.hits));
        ShootBullet::damage = c.damage;
        // The handle turns false once the enemy is destroyed, which lets the test ask about its
        // death after the frame; a raw pointer could not answer that.
        Ref<GameObject> e(Ready({.health = 2, .tint = {0.8f, 0.6f, 0.4f, 1}}));
        // Parked 40 units from the enemy so that physics never brings the two together; the hits
        // come only from the direct trigger calls below.
        GameObject* bullet = MakeTagged("playerBullet", {50, 0, 0}, {0.2f, 0.2f});
        const int hitSounds = Played(Sound::EnemyHit);
        for (int k = 0; k < c.hits; ++k) {
            // Queued before every hit so that whichever one kills finds a pulse size and a roll of
            // 99, which drops nothing. Hits that do not kill leave their draws behind, hence the
            // clearing at the end of the case.
            ScriptKill(1.5f, 99);
            Health(e.get())->OnTriggerEnter2D(*bullet->GetComponent<BoxCollider2D>());
            SpriteRenderer* sr = Health(e.get())->sr.get();
            // The flash halves only the alpha and keeps the tint. This also holds after the
            // killing hit, since the enemy and its sprite still exist until the next frame.
            EXPECT_EQ(sr->color, (Color{0.8f, 0.6f, 0.4f, 0.5f}));
            // The recovery is checked between hits only, because after the last one the enemy may
            // be dead and stepping time would remove it.
            if (k + 1 < c.hits) {
                RunFor(0.06);
                EXPECT_EQ(sr->color, (Color{0.8f, 0.6f, 0.4f, 1})) << "the flash lasts 0.05 s";
            }
        }
        EXPECT_EQ(Played(Sound::EnemyHit) - hitSounds, c.hits);
        Frame();
        // One hit of 1.999 leaves about 0.001 and three of 0.5 leave 0.5, so both enemies live; a
        // fourth 0.5 brings the 2 hit points to exactly zero and kills.
        EXPECT_EQ(!e, c.dies);
        if (e) Destroy(e.get());
        Destroy(bullet);
        Frame();
        engine.random.ClearScript();
    }
}

TEST_F(EnemyDeath, KillRewardsUseSinglePrecisionAndTruncate) {
    struct Case {
        const char* name;
        int level;
        float moneyValue, scoreValue, scoreMultiplier;
        int adsMultiplier;
        int coins;
        int64_t score;
    };
    const Case cases[] = {
        // trunc(10 x 1.09) = 10 coins; 2 x trunc(100 x 1.1) = 220 points.
        {"stage 1", 1, 10, 100, 1, 2, 10, 220},
        {"stage 1, boosted score", 1, 10, 100, 4, 1, 10, 440},
        // 15 x 1.1 = 16.5 is cut to 16 before the ads factor: 32, not 33.
        {"truncated before the ads factor", 1, 1, 15, 1, 2, 1, 32},
        // In single precision 269 x growth(44, 0.09) rounds up to exactly 2927; worked in double it
        // is 2926.9999 and would truncate to 2926.
        {"stage 44 coins", 44, 269, 1, 1, 1, 2927, 11},
        // Likewise 186 x growth(86, 0.1) is exactly 4189 in single precision (4188.99999 in double),
        // truncated before the ads factor doubles it.
        {"stage 86 score", 86, 1, 186, 1, 2, 20, 8378},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->level = c.level;
        // The same run serves every case, so the counters restart at zero and the expected values
        // are those of one kill alone.
        run->score = 0;
        run->in_Game_Money = 0;
        run->scoreMultiplier = c.scoreMultiplier;
        run->scoreAdsMultiplier = c.adsMultiplier;
        GameObject* e = Ready({.scoreValue = c.scoreValue, .moneyValue = c.moneyValue});
        ScriptKill(1.5f, 99);
        Health(e)->Dead();
        EXPECT_EQ(run->in_Game_Money, c.coins);
        EXPECT_EQ(run->score, c.score);
        Frame();
    }
}

// At a stage high enough, one kill is worth more than the counters hold: they stop at their limits
// (the coins never wrap to a negative balance that banking would subtract).
TEST_F(EnemyDeath, RewardsStopAtTheLimitsOfTheirCounters) {
    run->level = 1'000'000;
    // Room for only 3 more coins, and 3 more points below, while the kill is worth at least 1000
    // of each; the kill count is already full, so even adding one would overflow it.
    run->in_Game_Money = std::numeric_limits<int32_t>::max() - 3;
    run->score = std::numeric_limits<int64_t>::max() - 3;
    run->totalEnemyKills = std::numeric_limits<int32_t>::max();
    run->scoreAdsMultiplier = 2;
    GameObject* e = Ready({.scoreValue = 1000, .moneyValue = 1000});
    ScriptKill(1.5f, 99);
    Health(e)->Dead();
    EXPECT_EQ(run->in_Game_Money, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(run->score, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(run->totalEnemyKills, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CoinLabel(), "Coin : 2,147,483,647");
}

TEST_F(EnemyDeath, AKillCreditsEverythingInOrderAndRemovesTheEnemy) {
    // Both totals are set to show the digit grouping in the labels: 1995 + 10 = 2,005 coins, and
    // 999,900 + 2 x 110 = 1,000,120 points, which gains a second separator.
    run->in_Game_Money = 1995;
    run->score = 999'900;
    run->scoreAdsMultiplier = 2;
    Ref<GameObject> e(Ready({.shipType = 3}));
    ScriptKill(1.65f, 99);
    Health(e.get())->Dead();
    EXPECT_EQ(run->totalEnemyKills, 1);
    EXPECT_EQ(CoinLabel(), "Coin : 2,005");
    EXPECT_EQ(ScoreLabel(), "Score : 1,000,120");
    EXPECT_TRUE(run->scoreScale);
    EXPECT_FLOAT_EQ(run->setScoreSize, 1.65f);
    EXPECT_EQ(OneShots().back(), ClipName(Sound::EnemyDies));
    Frame();
    EXPECT_FALSE(e);
    // The pulse's end runs on the run controller, so it outlives the enemy.
    RunFor(0.21);
    EXPECT_FALSE(run->scoreScale);
}

// The run was banked at the game over; a shot in flight after it must not move the score the panel
// and the store hold.
TEST_F(EnemyDeath, AKillAfterTheGameOverCreditsNothing) {
    run->score = 40;
    run->in_Game_Money = 3;
    run->gameState = GameState::GAMEOVER;
    Ref<GameObject> e(Ready({.shipType = 3}));
    // The counters were assigned directly, so the labels need not show 40 and 3. Comparing each
    // label with its own earlier text asks only that the kill leaves it alone.
    const std::string score = ScoreLabel(), coins = CoinLabel();
    ScriptKill(1.65f, 99);
    Health(e.get())->Dead();
    EXPECT_EQ(run->totalEnemyKills, 0);
    EXPECT_EQ(run->score, 40);
    EXPECT_EQ(run->in_Game_Money, 3);
    EXPECT_EQ(ScoreLabel(), score);
    EXPECT_EQ(CoinLabel(), coins);
    Frame();
    EXPECT_FALSE(e) << "the enemy still dies";
}

TEST_F(EnemyDeath, ShipTypeFiveDiesWithItsOwnSound) {
    struct Case {
        float shipType;
        Sound sound;
    };
    // The neighbours 4.9 and 5.5 show that the type must equal 5 exactly: neither rounding 4.9 up
    // nor cutting 5.5 down may select the big sound.
    const Case cases[] = {{5, Sound::BigEnemyDies},
                          {0, Sound::EnemyDies},
                          {2, Sound::EnemyDies},
                          {4.9f, Sound::EnemyDies},
                          {5.5f, Sound::EnemyDies}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipType);
        GameObject* e = Ready({.shipType = c.shipType, .at = {30, 0, 0}});
        Health(e)->Dead();
        EXPECT_EQ(OneShots().back(), ClipName(c.sound));
        // A second enemy is needed because the first has already died; this one takes the other
        // death path, which must choose the sound by the same rule.
        GameObject* f = Ready({.shipType = c.shipType, .at = {30, 0, 0}});
        Health(f)->DeadBecauseOfBossStage();
        EXPECT_EQ(OneShots().back(), ClipName(c.sound));
        Frame();
    }
}

TEST_F(EnemyDeath, AQuarterOfKillsDropAPickupAtTheEnemy) {
    struct Case {
        int roll, index;
        bool drops;
    };
    // The rolls sit on both sides of the limit: 24 still drops and 25 does not, giving 25 values
    // out of 100. Indexes 0 and 4 are the first and last of the five templates.
    const Case cases[] = {{0, 0, true}, {24, 4, true}, {25, 2, false}, {99, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("roll " + std::to_string(c.roll));
        GameObject* e = Ready({.at = {7, -3, 0}});
        ScriptKill(1.5f, c.roll, c.index);
        Health(e)->Dead();
        auto pickups = engine.FindGameObjectsWithTag("PowerUp");
        // Must stop the test on a mismatch, since the lines below index the first pickup.
        ASSERT_EQ(pickups.size(), c.drops ? 1u : 0u);
        if (c.drops) {
            EXPECT_EQ(pickups[0]->name, "pickup" + std::to_string(c.index));
            EXPECT_EQ(pickups[0]->transform.position(), (Vector3{7, -3, 0}));
            Destroy(pickups[0]);
        }
        // A kill that drops nothing draws no index.
        EXPECT_EQ(engine.random.scriptedLeft(), c.drops ? 0u : 1u);
        engine.random.ClearScript();
        Frame();
    }
}

TEST_F(EnemyDeath, TooFewPickupTemplatesIsReportedNotACrash) {
    run->powerUps.resize(2);
    GameObject* e = Ready();
    // A roll of 3 passes the drop chance, but index 4 lies beyond the two templates left, so the
    // lookup has nothing to spawn.
    ScriptKill(1.5f, 3, 4);
    Health(e)->Dead();
    EXPECT_EQ(Count("PowerUp"), 0);
    EXPECT_TRUE(Logged("no pickup template 4"));
    Frame();
    // The failed drop costs the player nothing else: the kill is still counted.
    EXPECT_EQ(run->totalEnemyKills, 1);
}

TEST_F(EnemyDeath, KillsChargeTheSuperPowerOnlyWhileItIsShownAndNotReady) {
    struct Case {
        const char* name;
        bool shown, ready;
        float before, draw;
        float after;
        bool readyAfter;
    };
    // The bar must go past 100 to be ready: 90 + 10 = 100 is full but not ready, while 95 + 10 =
    // 105 is ready and is cut back to 100. A hidden or already ready bar ignores the draw.
    const Case cases[] = {
        {"charging", true, false, 50, 20, 70, false},
        {"lands on exactly 100", true, false, 90, 10, 100, false},
        {"goes over 100", true, false, 95, 10, 100, true},
        {"already ready", true, true, 100, 20, 100, true},
        {"not unlocked", false, false, 50, 20, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        superPower->SetActive(c.shown);
        pressSpace->SetActive(false);
        run->canSkill = c.ready;
        run->skillBarAmount = c.before;
        hud->skillBar->fillAmount = c.before / 100;
        GameObject* e = Ready();
        // The charge is scripted even for the cases that never draw it, so an unwanted charge
        // would show as a known amount; what is left over is cleared below.
        ScriptKill(1.5f, 99, -1, c.draw);
        Health(e)->Dead();
        EXPECT_FLOAT_EQ(run->skillBarAmount, c.after);
        EXPECT_FLOAT_EQ(hud->skillBar->fillAmount, c.after / 100);
        EXPECT_EQ(run->canSkill, c.readyAfter);
        // The prompt appears only on the kill that makes the power ready. In the already ready
        // case it was hidden by hand above and must stay hidden.
        EXPECT_EQ(pressSpace->activeSelf(), c.readyAfter && !c.ready);
        engine.random.ClearScript();
        Frame();
    }
}

TEST_F(EnemyDeath, TheShipOrAnInstantKillObjectKillsOnContactWithFullRewards) {
    for (const char* tag : {"Player", "instakill"}) {
        SCOPED_TRACE(tag);
        run->totalEnemyKills = 0;
        run->score = 0;
        // Placed 30 units above the fixture's own ship at the origin, so the only contact is with
        // the object created next.
        Ref<GameObject> e(Ready({.at = {0, 30, 0}}));
        GameObject* other = MakeTagged(tag, {0, 30, 0}, {1, 1}, false);
        ScriptKill(1.5f, 99);
        Frame();
        EXPECT_FALSE(e);
        EXPECT_EQ(run->totalEnemyKills, 1);
        // One kill at stage 1: 100 x 1.1 = 110 points.
        EXPECT_EQ(run->score, 110);
        Destroy(other);
        Frame();
    }
}

TEST_F(EnemyDeath, TwoHitsInOneStepCreditOneKill) {
    // Above the 2.2 hit points of a stage 1 enemy, so any one of the three contacts below would be
    // enough to kill it alone.
    ShootBullet::damage = 5;
    Ref<GameObject> e(Ready({.at = {0, 30, 0}}));
    MakeTagged("playerBullet", {0, 30, 0}, {0.2f, 0.2f}, false);
    MakeTagged("playerBullet", {0.1f, 30, 0}, {0.2f, 0.2f}, false);
    MakeTagged("instakill", {0, 30.2f, 0}, {0.2f, 0.2f}, false);
    // A roll of 0 makes the kill drop a pickup, so a second credit in the same step could also
    // show up as a second pickup.
    ScriptKill(1.5f, 0, 0);
    Frame();
    EXPECT_FALSE(e);
    EXPECT_EQ(run->totalEnemyKills, 1);
    EXPECT_EQ(run->score, 110);
    EXPECT_EQ(Count("PowerUp"), 1);
    EXPECT_EQ(Played(Sound::EnemyDies), 1);
}

TEST_F(EnemyDeath, ABossStageKillsEveryLivingEnemyWithFullRewards) {
    Ref<GameObject> a(Ready({.at = {20, 0, 0}})), b(Ready({.at = {-20, 0, 0}})), c(Ready({.at = {0, -20, 0}}));
    // Each enemy has subscribed by the end of its first frame, which is how the boss event reaches
    // it.
    EXPECT_EQ(run->onBossSpawned.subscriberCount(), 3u);
    Destroy(c.get());  // gone before the boss arrives: no reward, no subscription left behind
    Frame();
    EXPECT_EQ(run->onBossSpawned.subscriberCount(), 2u);
    // Two kills take two draws each: a roll of 0, which drops, then template 1 for one enemy and
    // template 3 for the other.
    engine.random.ScriptInts({0, 1, 0, 3});
    run->onBossSpawned.Raise();
    EXPECT_EQ(run->totalEnemyKills, 2);
    EXPECT_EQ(run->score, 220);
    EXPECT_EQ(run->in_Game_Money, 20);
    EXPECT_EQ(Count("PowerUp"), 2);
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(run->onBossSpawned.subscriberCount(), 0u);
    // With no subscribers left, raising the event again must not credit the dead enemies twice.
    run->onBossSpawned.Raise();
    EXPECT_EQ(run->totalEnemyKills, 2);
}

TEST_F(EnemyDeath, LeavingTheCullingAreaRemovesWithoutAnyReward) {
    // The area reaches 20 units each way. It exists before the enemy's first frame at x = 15, so
    // the overlap is established and the move to x = 30 counts as leaving it.
    MakeTagged("Culling", {0, 0, 0}, {40, 40}, false);
    Ref<GameObject> e(Ready({.at = {15, 0, 0}}));
    // These would drop a pickup if the removal went through a kill; both must still be queued at
    // the end, proving that no draw was made.
    engine.random.ScriptInts({0, 0});
    e->transform.SetPosition({30, 0, 0});
    Frame();
    EXPECT_FALSE(e);
    EXPECT_EQ(run->totalEnemyKills, 0);
    EXPECT_EQ(run->score, 0);
    EXPECT_EQ(run->in_Game_Money, 0);
    EXPECT_EQ(Count("PowerUp"), 0);
    EXPECT_EQ(Count("Effect"), 0);
    EXPECT_EQ(Played(Sound::EnemyDies), 0);
    EXPECT_EQ(engine.random.scriptedLeft(), 2u);
}

TEST_F(EnemyDeath, DeathBurstTakesTheSquaredTintAndFollowsTheParticleSetting) {
    for (bool particles : {true, false}) {
        SCOPED_TRACE(particles ? "particles on" : "particles off");
        record->doParticle = particles;
        run->totalEnemyKills = 0;
        Ref<GameObject> e(Ready({.at = {4, 5, 0}, .tint = {0.5f, 0.8f, 1, 1}}));
        ScriptKill(1.5f, 10, 2);
        Health(e.get())->Dead();
        auto bursts = engine.FindGameObjectsWithTag("Effect");
        ASSERT_EQ(bursts.size(), particles ? 1u : 0u);
        if (particles) {
            EXPECT_EQ(bursts[0]->transform.position(), (Vector3{4, 5, 0}));
            const Color c = bursts[0]->GetComponent<ParticleSystem>()->startColor;
            EXPECT_FLOAT_EQ(c.r, 0.25f);
            EXPECT_FLOAT_EQ(c.g, 0.64f);
            EXPECT_FLOAT_EQ(c.b, 1);
            // Alpha does not follow the squaring of the other channels, such as 0.8 x 0.8 = 0.64:
            // a tint alpha of 1 comes out as 100.
            EXPECT_FLOAT_EQ(c.a, 100);
            Destroy(bursts[0]);
        }
        // Without particles the kill still credits, drops and removes.
        EXPECT_EQ(run->totalEnemyKills, 1);
        EXPECT_EQ(Count("PowerUp"), 1);
        Frame();
        EXPECT_FALSE(e);
        for (GameObject* p : engine.FindGameObjectsWithTag("PowerUp")) Destroy(p);
        Frame();
    }
}

TEST_F(EnemyDeath, ABossStageDeathForSceneEventsCreditsNothing) {
    struct Case {
        int roll;
        bool drops;
    };
    // This death has its own drop limit: 29 drops and 30 does not, against 25 for a credited kill.
    const Case cases[] = {{29, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        Ref<GameObject> e(Ready({.at = {-6, 2, 0}}));
        // No pulse size is scripted because this path starts no score pulse; the index stays
        // unused when the roll is 30 and is cleared below.
        engine.random.ScriptInts({c.roll, 3});
        Health(e.get())->DeadBecauseOfBossStage();
        EXPECT_EQ(Count("PowerUp"), c.drops ? 1 : 0);
        EXPECT_EQ(Count("Effect"), 1);
        EXPECT_EQ(run->totalEnemyKills, 0);
        EXPECT_EQ(run->score, 0);
        EXPECT_EQ(run->in_Game_Money, 0);
        EXPECT_FALSE(run->scoreScale);
        Frame();
        EXPECT_FALSE(e);
        for (const char* tag : {"PowerUp", "Effect"})
            for (GameObject* o : engine.FindGameObjectsWithTag(tag)) Destroy(o);
        engine.random.ClearScript();
        Frame();
    }
}

}  // namespace
}  // namespace af::test
