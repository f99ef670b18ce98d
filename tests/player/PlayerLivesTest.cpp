// Gun stages, lives and the lost-life sequence of the player's ship.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

namespace af::test {
namespace {

class ShipLives : public ShipFixture {
protected:
    int ShownStages() const {
        int n = 0;
        for (int i = 0; i < kGunStages; ++i) n += ship.turret->transform.GetChild(i)->gameObject->activeSelf();
        return n;
    }
    void RaiseTo(int level) {
        while (pc->shipLevel < level) pc->ShipUpgrade();
    }
};

TEST_F(ShipLives, GunStagesAreLostBeforeLives) {
    Launch();
    RaiseTo(3);
    EXPECT_EQ(ShownStages(), 3);
    struct Step {
        int level, shown;
        float hp;
        int explosions;
    } expected[] = {{2, 2, 3, 1}, {1, 1, 3, 2}, {1, 1, 2, 3}};
    for (const Step& e : expected) {
        pc->TakeDamage();
        Frame();
        EXPECT_EQ(pc->shipLevel, e.level);
        EXPECT_EQ(ShownStages(), e.shown);
        EXPECT_EQ(pc->currentHP, e.hp);
        EXPECT_EQ(CountNamed("ShipExplosion"), e.explosions);
    }
    // Only the lost life is heard; a lost stage is silent and leaves the ship vulnerable in play.
    EXPECT_EQ(Played(Sound::ShipLosesLife), 1);
    EXPECT_EQ(hpUI->text, "2x");
}

struct ContactCase {
    const char* tag;
    int level;  // after the contact, from 2
    float hp;   // from 3
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.tag; }

class ShipContacts : public ShipLives, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ShipContacts, AreSortedByTag) {
    const ContactCase& c = GetParam();
    Launch();
    RaiseTo(2);
    Thing(c.tag, {0.3f, 0.2f});
    Frames(3);
    EXPECT_EQ(pc->shipLevel, c.level);
    EXPECT_EQ(pc->currentHP, c.hp);
}

INSTANTIATE_TEST_SUITE_P(
    Ship, ShipContacts,
    ::testing::Values(ContactCase{"Enemy", 1, 3}, ContactCase{"enemyBullet", 1, 3},  // a stage first
                      ContactCase{"Obstacle", 2, 2}, ContactCase{"Boss", 2, 2},      // a life, stages kept
                      ContactCase{"instakill", 2, 3}, ContactCase{"playerBullet", 2, 3},
                      ContactCase{"Culling", 2, 3}, ContactCase{"Untagged", 2, 3}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.tag); });

TEST_F(ShipLives, ShipUpgradeStopsAtFourStages) {
    Launch();
    for (int i = 0; i < 6; ++i) pc->ShipUpgrade();
    EXPECT_EQ(pc->shipLevel, 4);
    EXPECT_EQ(ShownStages(), 4);
}

TEST_F(ShipLives, TheLostLifeSequenceTakesThreeSecondsDownAndBlinksForOneAndAHalf) {
    Launch({2, 3, 0});
    const double t0 = engine.time.time;
    pc->TakeDamageInstant();
    // At once: the life, the label, the explosion, the sound, the shake, the drop out of sight.
    EXPECT_EQ(pc->currentHP, 2);
    EXPECT_EQ(hpUI->text, "2x");
    EXPECT_EQ(Played(Sound::ShipLosesLife), 1);
    EXPECT_EQ(shake->shakeTime, 0.5f);
    EXPECT_EQ(run->gameState, GameState::DEAD);
    EXPECT_TRUE(EnemyController::goToVoid);
    EXPECT_FALSE(ship.trailEffect->activeSelf());
    EXPECT_FALSE(ship.collider->enabled);
    EXPECT_EQ(pc->respawnPos, (Vector3{2, 3, 0}));
    EXPECT_EQ(ship.root->transform.position(), (Vector3{2, -11, 0}));
    Frame();
    EXPECT_EQ(CountNamed("ShipExplosion"), 1);

    // Down and hidden for 2 s, then the glide back for 1 s.
    Advance(t0 + 2 - 0.01 - engine.time.time);
    EXPECT_FALSE(pc->glidingBack());
    EXPECT_EQ(ship.root->transform.position(), (Vector3{2, -11, 0}));
    Advance(0.02);
    EXPECT_TRUE(pc->glidingBack());
    EXPECT_TRUE(ship.trailEffect->activeSelf());
    Advance(t0 + 3 - 0.01 - engine.time.time);
    EXPECT_EQ(run->gameState, GameState::DEAD);
    Advance(0.02);
    EXPECT_EQ(run->gameState, GameState::PLAY);
    EXPECT_FALSE(pc->glidingBack());
    // The glide eases in: most of the 14 units are made up, not all of them.
    const Vector3 back = ship.root->transform.position();
    EXPECT_NEAR(back.x, 2, 1e-4f);
    EXPECT_GT(back.y, 2.5f);
    EXPECT_LT(back.y, 3.f);

    // Three blinks of 0.5 s; still out of reach until the last one is over.
    struct Look {
        double at;
        float alpha;
    } blinks[] = {{3.1, 0.5f}, {3.4, 1}, {3.6, 0.5f}, {3.9, 1}, {4.1, 0.5f}, {4.4, 1}};
    for (const Look& l : blinks) {
        Advance(t0 + l.at - engine.time.time);
        SCOPED_TRACE(l.at);
        EXPECT_EQ(ship.shipBodySR->color.a, l.alpha);
        EXPECT_EQ(ship.turretSRs[0]->color.a, l.alpha);
        EXPECT_FALSE(pc->canTakeDamageNow());
    }
    Advance(t0 + 4.51 - engine.time.time);
    EXPECT_TRUE(pc->canTakeDamageNow());
    EXPECT_TRUE(ship.collider->enabled);
}

TEST_F(ShipLives, HitsWhileDownOrBlinkingAreIgnored) {
    Launch();
    const double t0 = engine.time.time;
    pc->TakeDamageInstant();
    for (double at : {0.5, 2.5, 3.2, 4.4}) {
        Advance(t0 + at - engine.time.time);
        pc->TakeDamage();
        pc->TakeDamageInstant();
        EXPECT_EQ(pc->currentHP, 2) << "at " << at;
    }
    // And touching an enemy meets a switched-off collider until the blinking is over.
    Thing("Enemy", {ship.root->transform.position().x, ship.root->transform.position().y});
    Advance(0.05);
    EXPECT_EQ(pc->currentHP, 2);
    Advance(0.2);  // the collider is on again and meets the enemy it overlaps
    EXPECT_EQ(pc->currentHP, 1);
    EXPECT_EQ(Played(Sound::ShipLosesLife), 2);
}

TEST_F(ShipLives, InABossStageTheShipReturnsToTheArenaCentre) {
    Launch({-4, 1, 0});
    run->isBossStage = true;
    pc->TakeDamageInstant();
    Advance(3.05);
    const Vector3 p = ship.root->transform.position();
    EXPECT_NEAR(p.x, 5, 0.2f);
    EXPECT_NEAR(p.y, 7, 0.4f);
}

TEST_F(ShipLives, TheLastLifeEndsTheRunOnceAndRemovesTheShip) {
    Launch();
    pc->currentHP = 1;
    // An enemy and an obstacle meeting the ship in the same step.
    Thing("Enemy", {0.2f, 0});
    Thing("Obstacle", {-0.2f, 0});
    Frames(2);
    EXPECT_EQ(run->gameState, GameState::GAMEOVER);
    EXPECT_FALSE(run->playerPos);
    EXPECT_EQ(hpUI->text, "0x");
    EXPECT_EQ(Played(Sound::ShipLosesLife), 1);
    EXPECT_EQ(CountNamed("ShipExplosion"), 1);
    EXPECT_NE(run->gameState, GameState::DEAD);
}

TEST_F(ShipLives, ExplosionsAreSkippedWithParticlesOffButTheSequenceRuns) {
    record->doParticle = false;
    Launch();
    pc->ShipUpgrade();
    pc->TakeDamage();
    pc->TakeDamage();
    Frame();
    EXPECT_EQ(CountNamed("ShipExplosion"), 0);
    EXPECT_EQ(run->gameState, GameState::DEAD);
    EXPECT_EQ(Played(Sound::ShipLosesLife), 1);
}

}  // namespace
}  // namespace af::test
