// The bought super power: when Skill() fires, what the blast does, and that what it covers never
// reaches the ship's own contact handling.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "content/data/EnemyAssets.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/prefabs/PickupPrefabs.h"
#include "enemies/EnemyHealth.h"

namespace af::test {
namespace {

// Records the tags of what enters its object's trigger.
class TagRecorder : public Component {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(other.gameObject->tag); }
};

class ShipSuperPower : public ShipFixture {
protected:
    void Charged() {
        run->skillBarAmount = 100;
        run->canSkill = true;
        hud->skillBar->fillAmount = 1;
        pressSpace->SetActive(true);
    }
};

TEST_F(ShipSuperPower, TheBoughtAbilityShowsTheHudGroupOnTheFirstFrame) {
    for (int flag : {0, 2, 1}) {
        PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", flag);
        PlayerShip s = BuildPlayerShip(engine, {0, 0, 0});
        Frame();
        EXPECT_EQ(superPower->activeSelf(), flag == 1) << "stored flag " << flag;
        engine.Destroy(s.root);
        Frame();
    }
}

TEST_F(ShipSuperPower, SkillIsRefusedUnlessBoughtChargedAndInPlay) {
    struct Case {
        const char* what;
        int bought;
        bool charged;
        GameState state;
        bool fires;
    } cases[] = {
        {"ready", 1, true, GameState::PLAY, true},
        {"not bought", 0, true, GameState::PLAY, false},
        {"not charged", 1, false, GameState::PLAY, false},
        {"ship down", 1, true, GameState::DEAD, false},
        {"game over is not refused", 1, true, GameState::GAMEOVER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", c.bought);
        PlayerShip s = BuildPlayerShip(engine, {0, 0, 0});
        Frame();
        run->canSkill = c.charged;
        run->skillBarAmount = c.charged ? 100 : 40;
        run->gameState = c.state;
        const int sounds = Played(Sound::SuperPowerFires);
        s.controller->Skill();
        EXPECT_EQ(s.superPowerCollider->enabled, c.fires);
        EXPECT_EQ(Played(Sound::SuperPowerFires) - sounds, c.fires ? 1 : 0);
        // A refused press keeps the charge for later.
        Advance(0.3);
        EXPECT_EQ(run->skillBarAmount, c.fires ? 0 : (c.charged ? 100 : 40));
        run->gameState = GameState::PLAY;
        engine.Destroy(s.root);
        Frame();
    }
}

TEST_F(ShipSuperPower, TheBlastLastsAFifthOfASecondAndEmptiesTheBar) {
    PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", 1);
    Launch();
    Charged();
    pc->Skill();
    EXPECT_TRUE(ship.superPowerCollider->enabled);
    EXPECT_FALSE(pressSpace->activeSelf());
    EXPECT_EQ(Played(Sound::SuperPowerFires), 1);
    EXPECT_EQ(shake->shakeTime, 1);
    EXPECT_TRUE(ship.superPowerEffect->isPlaying());
    Advance(0.18);
    EXPECT_TRUE(ship.superPowerCollider->enabled);
    EXPECT_TRUE(run->canSkill);  // still ready during the blast
    Advance(0.04);
    EXPECT_FALSE(ship.superPowerCollider->enabled);
    EXPECT_FALSE(run->canSkill);
    EXPECT_EQ(run->skillBarAmount, 0);
    EXPECT_EQ(hud->skillBar->fillAmount, 0);
}

TEST_F(ShipSuperPower, ASecondPressDuringTheBlastStartsASecondOne) {
    PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", 1);
    Launch();
    Charged();
    pc->Skill();
    Advance(0.1);
    pc->Skill();
    EXPECT_EQ(Played(Sound::SuperPowerFires), 2);
    Advance(0.11);  // the first ends: the area goes off, the bar empties
    EXPECT_FALSE(ship.superPowerCollider->enabled);
    EXPECT_EQ(run->skillBarAmount, 0);
    run->skillBarAmount = 30;  // a kill's worth in between
    Advance(0.1);  // the second ends and empties it again
    EXPECT_EQ(run->skillBarAmount, 0);
    EXPECT_FALSE(run->canSkill);
    pc->Skill();
    EXPECT_EQ(Played(Sound::SuperPowerFires), 2) << "empty again";
}

TEST_F(ShipSuperPower, WhatTheBlastCoversMeetsTheBlastAndNotTheShip) {
    PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", 1);
    Launch();
    GameObject* enemy = Thing("Enemy", {5, 4});
    enemy->AddComponent<Rigidbody2D>();
    auto* seen = enemy->AddComponent<TagRecorder>();
    Thing("enemyBullet", {-6, 2});
    Frames(2);
    Charged();
    pc->Skill();
    Frames(3);
    // The enemy met the blast (an instant kill for it); the ship did not meet the enemy or the bullet.
    EXPECT_EQ(seen->entered, (std::vector<std::string>{"instakill"}));
    EXPECT_EQ(pc->shipLevel, 1);
    EXPECT_EQ(pc->currentHP, 3);
    EXPECT_TRUE(pc->canTakeDamageNow());
}

TEST_F(ShipSuperPower, KillsFillTheBarAndTheBlastClearsTheAreaWithoutCharging) {
    PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", 1);
    Launch();
    run->powerUps = BuildPowerUpPrefabs(LoadPowerUpAssets());
    const std::vector<PrefabRef> enemies = BuildEnemyPrefabs(EnemyAssets());
    ASSERT_EQ(run->minCharge, 0.8f);
    ASSERT_EQ(run->maxCharge, 1.2f);

    // A kill draws the score pulse size, the drop chance, then the charge. A bar that lands on exactly
    // 100 is not full yet; the next kill fills it, shown as exactly 100.
    run->skillBarAmount = 99;
    engine.random.ScriptFloats({1.5f, 1.0f, 1.5f, 0.8f});
    engine.random.ScriptInts({99, 99});
    engine.Instantiate(enemies[0], {40, 40, 1}, 0)->GetComponent<EnemyHealth>()->Dead();
    EXPECT_EQ(run->skillBarAmount, 100);
    EXPECT_FALSE(run->canSkill);
    EXPECT_FALSE(pressSpace->activeSelf());
    engine.Instantiate(enemies[0], {40, 40, 1}, 0)->GetComponent<EnemyHealth>()->Dead();
    EXPECT_EQ(engine.random.scriptedLeft(), 0u);
    EXPECT_EQ(run->skillBarAmount, 100);
    EXPECT_EQ(hud->skillBar->fillAmount, 1);
    EXPECT_TRUE(run->canSkill);
    EXPECT_TRUE(pressSpace->activeSelf());
    Frame();

    std::vector<Ref<GameObject>> inside, outside;
    for (Vector2 at : {Vector2{4, 3}, Vector2{-6, -2}, Vector2{2, -7}})
        inside.emplace_back(engine.Instantiate(enemies[1], {at.x, at.y, 1}, 0));
    outside.emplace_back(engine.Instantiate(enemies[1], {30, 0, 1}, 0));
    Frame();
    const int kills = run->totalEnemyKills;
    pc->Skill();
    Frames(3);
    for (auto& e : inside) EXPECT_FALSE(e) << "inside the blast";
    for (auto& e : outside) EXPECT_TRUE(e) << "outside the blast";
    EXPECT_EQ(run->totalEnemyKills, kills + 3);
    EXPECT_EQ(run->skillBarAmount, 100) << "kills during the blast add no charge";
    EXPECT_EQ(pc->currentHP, 3);
    EXPECT_EQ(pc->shipLevel, 1);
    Advance(0.25);
    EXPECT_EQ(run->skillBarAmount, 0);
    EXPECT_FALSE(run->canSkill);
}

}  // namespace
}  // namespace af::test
