// What the ship takes from the saved progress and hands on when the run starts, and how it dresses in
// the active skin.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

namespace af::test {
namespace {

class ShipStart : public ShipFixture {};

// Nothing is stored before Launch, so these are the values the ship falls back on when a key is
// absent.
TEST_F(ShipStart, AFreshInstallGivesTheBaseValues) {
    Launch();
    const PlayerController::PlayerUpgrade& u = pc->playerUpgrade;
    EXPECT_EQ(u.damageUpgrade, 1);
    EXPECT_EQ(u.scoreUpgrade, 1);
    EXPECT_EQ(u.missileRateUpgrade, 1);
    EXPECT_FALSE(u.superPowerUnlocked || u.explosiveBulletUnlocked || u.missileUnlocked || u.explosiveMissileUnlocked);
    EXPECT_EQ(ShootBullet::damage, 1);
    EXPECT_EQ(ShootBullet::missileFireRate, 1);
    EXPECT_EQ(ShootBullet::fireRate, 3);
    EXPECT_EQ(hpUI->text, "3x");
    EXPECT_EQ(pc->shipLevel, 1);
    EXPECT_EQ(pc->moveSpeed, 8);
}

TEST_F(ShipStart, StoredUpgradesReachTheGunsAndTheRun) {
    // Stored before Launch, because the ship reads its upgrades while it is being built and set
    // up. The numbers differ from the fresh-install ones, such as damage 2.5 against 1, so a key
    // that is not read shows up.
    PlayerPrefs::SetFloat("ATTACK_DMG", 2.5f);
    PlayerPrefs::SetInt("SCORE_BOOSTER", 4);
    PlayerPrefs::SetFloat("CHARGE_RATE_SUPER_POWER_UPGRADE", 1.5f);
    PlayerPrefs::SetFloat("EXPLOSIVE_BULLET_RATE_UPGRADE", 7);
    PlayerPrefs::SetFloat("EXPLOSIVE_RADIUS_UPGRADE", 1.75f);
    PlayerPrefs::SetFloat("MISSILE_RATE_UPGRADE", 2);
    PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", 1);
    PlayerPrefs::SetInt("EXPLOSIVE_BULLET_UNLOCKED", 1);
    PlayerPrefs::SetInt("MISSILE_UNLOCKED", 2);  // only exactly 1 counts as bought
    PlayerPrefs::SetInt("EXPLOSIVE_MISSILE_UNLOCKED", 1);
    Launch();
    const PlayerController::PlayerUpgrade& u = pc->playerUpgrade;
    EXPECT_EQ(u.scoreUpgrade, 4);
    EXPECT_EQ(u.explosiveBulletRateUpgrade, 7);
    EXPECT_EQ(u.explosiveRadiusUpgrade, 1.75f);
    EXPECT_TRUE(u.superPowerUnlocked);
    EXPECT_TRUE(u.explosiveBulletUnlocked);
    EXPECT_FALSE(u.missileUnlocked);
    EXPECT_TRUE(u.explosiveMissileUnlocked);
    EXPECT_EQ(ShootBullet::damage, 2.5f);
    EXPECT_EQ(ShootBullet::missileFireRate, 2);
    // The stored charge rate of 1.5 becomes a range reaching 0.3 to either side. Neither 1.2 nor
    // 1.8 has an exact float value, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(run->minCharge, 1.2f);
    EXPECT_FLOAT_EQ(run->maxCharge, 1.8f);
}

TEST_F(ShipStart, TheActiveSkinDressesTheShipItsTrailItsExplosionAndTheHudIcon) {
    const std::vector<PlayerSkinRef>& skins = PlayerSkinAssets();
    ASSERT_GE(skins.size(), 4u);
    // Skin 3 is worn as stored; a missing key, an index past the end and a negative one each fall
    // back to skin 0.
    struct Case {
        int stored;
        bool hasKey;
        int worn;
    } cases[] = {{3, true, 3}, {0, false, 0}, {99, true, 0}, {-1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        // Stored values last from one pass to the next, so without the delete the second case
        // would still find the 3 of the first.
        if (c.hasKey) PlayerPrefs::SetInt("ACTIVE_SKIN", c.stored);
        else PlayerPrefs::DeleteKey("ACTIVE_SKIN");
        // Cleared so that a complaint from an earlier case is not counted for this one.
        log.clear();
        PlayerShip s = BuildPlayerShip(engine, {0, 0, 0});
        Frame();
        const PlayerSkinSO& skin = *skins[size_t(c.worn)];
        EXPECT_EQ(s.controller->skinColor(), skin.color);
        EXPECT_EQ(s.shipBodySR->sprite, skin.shipBodySR);
        EXPECT_EQ(s.shipBodySR->color, skin.color);
        // Starts at 1 because index 0 is the hub, which is checked separately.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(s.turretSRs[size_t(i)]->sprite, skin.turretSR[size_t(i)]);
            EXPECT_EQ(s.turretSRs[size_t(i)]->color, skin.color);
        }
        // The hub is the same on every skin and keeps its own look.
        EXPECT_EQ(s.turretSRs[0]->color, Color::white());
        EXPECT_EQ(s.playerTrail->startColor, skin.color);
        EXPECT_EQ(hud->playerIcon->sprite, skin.shipBodySR);
        EXPECT_EQ(hud->playerIcon->color, skin.color);
        // The colour is read from a spawned copy, as the explosion would appear in play.
        GameObject* boom = engine.Instantiate(s.weapons.deadEffect, {0, 0, 0}, 0);
        EXPECT_EQ(boom->GetComponent<ParticleSystem>()->startColor, skin.color);
        const bool complained = !log.empty() && log.lines.back().find("ACTIVE_SKIN") != std::string::npos;
        // A complaint is due only when a stored value had to be replaced: for 99 and -1, but not
        // for 3 or the missing key.
        EXPECT_EQ(complained, c.worn != c.stored && c.hasKey);
        // The frame after these calls lets the removal take effect before the next ship is built.
        engine.Destroy(s.root);
        engine.Destroy(boom);
        Frame();
    }
}

}  // namespace
}  // namespace af::test
