// Power-ups, coins and the four timed boosts.
#include <gtest/gtest.h>

#include <functional>

#include "PlayerTestSupport.h"
#include "content/prefabs/PickupPrefabs.h"
#include "player/CoinValue.h"
#include "player/PowerUpEffect.h"

namespace af::test {
namespace {

// Saves a damage upgrade of 3 before the run is launched, so the resting bullet damage in these
// tests is 3.
class ShipPickups : public ShipFixture {
protected:
    ShipPickups() {
        powerUps = BuildPowerUpPrefabs(LoadPowerUpAssets());
        PlayerPrefs::SetFloat("ATTACK_DMG", 3);
    }
    // Drops a power-up of the file's kind `index` on the ship and lets the ship take it.
    GameObject* Take(int index) {
        // Spawned right on the ship, so the two colliders overlap without any movement; the two
        // frames let the contact be noticed and handled. The returned pointer outlives the
        // pickup's removal about half a second later, so tests that wait longer hold it in a Ref.
        GameObject* p = engine.Instantiate(powerUps[size_t(index)], ship.root->transform.position(), 0);
        Frames(2);
        return p;
    }
    // Changes the kind after the copy is made but before its first frame, so kinds that the drop
    // list does not hold can be tried too.
    GameObject* TakeKind(float typeNumber) {
        GameObject* p = engine.Instantiate(powerUps[0], ship.root->transform.position(), 0);
        p->GetComponent<PowerUpEffect>()->typeNumber = typeNumber;
        Frames(2);
        return p;
    }
    std::vector<PrefabRef> powerUps;
};

TEST_F(ShipPickups, TheDropListHoldsTheFiveKindsInOrder) {
    ASSERT_EQ(powerUps.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Placed away from the ship, and no frame is run, so the power-up is looked at as it was
        // instantiated.
        GameObject* p = engine.Instantiate(powerUps[size_t(i)], {50, 50, 0}, 0);
        EXPECT_EQ(p->tag, "PowerUp");
        // The kind equals the place in the list, which is what lets Take() choose a kind by index.
        EXPECT_EQ(p->GetComponent<PowerUpEffect>()->typeNumber, float(i));
        EXPECT_NE(p->GetComponent<BoxCollider2D>(), nullptr);
        ASSERT_NE(p->transform.Find("PowerUpEffect"), nullptr);
        EXPECT_NE(p->transform.Find("PowerUpEffect")->gameObject->GetComponent<ParticleSystem>(), nullptr);
    }
}

// One timed boost and the value it changes. The value is read through a function because speed
// belongs to the ship's controller while damage and fire rate are statics of ShootBullet.
struct BoostCase {
    const char* what;
    int powerUp;                   // index in the drop list
    int icon;                      // boostUI child
    std::function<float(const PlayerController&)> value;  // what the boost sets
    float during, after;
};

// Found by GoogleTest through the struct's namespace; a failing case is then printed by its name
// instead of as raw bytes.
void PrintTo(const BoostCase& c, std::ostream* os) { *os << c.what; }

class ShipBoosts : public ShipPickups, public ::testing::WithParamInterface<BoostCase> {};

// The second pickup comes 10 s after the first. The check 14.9 s later is thus about 25 s after
// the first, when a timer that was not restarted would have run out; another 0.2 s passes the 15 s
// of the second. The 0.1 s margins leave room for the frames that Take() runs itself.
TEST_P(ShipBoosts, StartRestartAndEndFifteenSecondsAfterTheLastPickup) {
    const BoostCase& c = GetParam();
    Launch();
    Take(c.powerUp);
    EXPECT_EQ(c.value(*pc), c.during);
    EXPECT_TRUE(Shown(c.icon));
    EXPECT_EQ(Played(Sound::PowerUpPickup), 1);
    Advance(10);
    Take(c.powerUp);  // restarts: set again, never stacked
    EXPECT_EQ(c.value(*pc), c.during);
    Advance(14.9);
    EXPECT_EQ(c.value(*pc), c.during) << "15 s count from the second pickup";
    EXPECT_TRUE(Shown(c.icon));
    Advance(0.2);
    EXPECT_EQ(c.value(*pc), c.after);
    EXPECT_FALSE(Shown(c.icon));
    // The other icons must be dark as well, which would catch a boost that lights the wrong child.
    for (int other = 0; other < 4; ++other)
        if (other != c.icon) {
            EXPECT_FALSE(Shown(other));
        }
}

// The drop index and the icon index differ: damage is drop 2 but icon 0. Drops 1 and 4, the gun
// stage and the score multiplier, have no row here because they light no icon or follow other
// rules, and have tests of their own.
INSTANTIATE_TEST_SUITE_P(
    Ship, ShipBoosts,
    ::testing::Values(
        BoostCase{"Speed", 0, 1, [](const PlayerController& ship) { return ship.moveSpeed; }, 10, 8},
        // With a damage upgrade of 3: 6 during the boost however often it is taken, never 12.
        BoostCase{"Damage", 2, 0, [](const PlayerController&) { return ShootBullet::damage; }, 6, 3},
        BoostCase{"FireRate", 3, 2, [](const PlayerController&) { return ShootBullet::fireRate; }, 7, 3}),
    [](const ::testing::TestParamInfo<BoostCase>& info) { return std::string(info.param.what); });

TEST_F(ShipPickups, TheSpeedBoostSetsTheShipsSpeed) {
    Launch();
    // 5 is neither the boosted speed nor the resting one, so the last check can tell a fixed 8
    // from a restored value.
    pc->moveSpeed = 5;
    Take(0);
    EXPECT_EQ(pc->moveSpeed, 10);
    Advance(15.1);
    EXPECT_EQ(pc->moveSpeed, 8);  // the end sets 8, not the speed before
}

// Pickups come about 5 s apart and take the multiplier from 1 to 2, 4 and 8, where it stays. After
// the loop the last pickup is 5 s old, so 9.9 s more reaches 14.9 s and the final 0.2 s crosses
// 15. The multiplier then drops from 8 straight to 1, not back through 4 and 2.
TEST_F(ShipPickups, ScoreBoostsDoubleTheMultiplierUpToEightAndEndFifteenSecondsAfterTheLast) {
    Launch();
    const float expected[] = {2, 4, 8, 8};
    for (float m : expected) {
        Take(4);
        EXPECT_EQ(run->scoreMultiplier, m);
        EXPECT_EQ(hud->scoreMultiplerUI->text, "x" + std::to_string(int(m)));
        EXPECT_TRUE(run->scoreScale);
        EXPECT_EQ(run->setScoreSize, 2);
        Advance(0.25);
        EXPECT_FALSE(run->scoreScale);  // the pulse ends after 0.2 s
        Advance(4.75);
    }
    // The fourth pickup, at 8, kept the multiplier and started the 15 s again.
    Advance(15 - 5 - 0.1);
    EXPECT_EQ(run->scoreMultiplier, 8);
    Advance(0.2);
    EXPECT_EQ(run->scoreMultiplier, 1);
    EXPECT_EQ(hud->scoreMultiplerUI->text, "x1");
    for (int icon = 0; icon < 4; ++icon) EXPECT_FALSE(Shown(icon));  // the score boost has no icon
}

// Losing a life neither clears the boost nor pauses its clock: the rate is still 7 after 10 s and
// back to 3 at 15.1 s, counted from the pickup.
TEST_F(ShipPickups, BoostsRunThroughALostLife) {
    Launch();
    Take(3);
    pc->TakeDamageInstant();
    Advance(10);
    EXPECT_EQ(ShootBullet::fireRate, 7);
    Advance(5.1);
    EXPECT_EQ(ShootBullet::fireRate, 3);
}

TEST_F(ShipPickups, APickupPlaysHidesItsLookAndIsRemovedHalfASecondLater) {
    Launch();
    // The Ref turns false when the object is destroyed, so it can still be asked after the
    // removal, where a plain pointer would dangle.
    Ref<GameObject> p(Take(1));
    ASSERT_TRUE(p);
    EXPECT_EQ(pc->shipLevel, 2);  // the gun stage
    EXPECT_EQ(Played(Sound::PowerUpPickup), 1);
    // The collider goes off at once although the object stays for its effect; otherwise the ship,
    // still overlapping it, could collect it again.
    EXPECT_FALSE(p->GetComponent<BoxCollider2D>()->enabled);
    EXPECT_TRUE(p->transform.Find("PowerUpEffect")->gameObject->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(p->transform.Find("Sprite")->gameObject->GetComponent<SpriteRenderer>()->enabled);
    Advance(0.4);
    EXPECT_TRUE(p);
    Advance(0.15);
    EXPECT_FALSE(p);
    EXPECT_EQ(pc->shipLevel, 2) << "collected once";
}

TEST_F(ShipPickups, AnUnknownKindOnlyPlaysAndVanishes) {
    Launch();
    // The known kinds run from 0 to 4. Every value a boost could change is compared with its
    // resting state below.
    Ref<GameObject> p(TakeKind(7));
    EXPECT_EQ(Played(Sound::PowerUpPickup), 1);
    EXPECT_EQ(pc->shipLevel, 1);
    EXPECT_EQ(pc->moveSpeed, 8);
    EXPECT_EQ(ShootBullet::fireRate, 3);
    EXPECT_EQ(ShootBullet::damage, 3);
    EXPECT_EQ(run->scoreMultiplier, 1);
    for (int icon = 0; icon < 4; ++icon) EXPECT_FALSE(Shown(icon));
    Advance(0.6);
    EXPECT_FALSE(p);
}

// The setting silences the effect alone; the boost itself must still be applied.
TEST_F(ShipPickups, WithParticlesOffThePickupEffectDoesNotPlay) {
    record->doParticle = false;
    Launch();
    GameObject* p = Take(0);
    EXPECT_FALSE(p->transform.Find("PowerUpEffect")->gameObject->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(pc->moveSpeed, 10);
}

TEST_F(ShipPickups, NothingIsCollectedWhileTheShipIsDownOrBlinking) {
    Launch();
    pc->TakeDamageInstant();
    Advance(3.2);  // back in play, blinking
    // This power-up lies on the ship during the blink without being taken, so it is not removed
    // and is still there when the collider returns.
    engine.Instantiate(powerUps[1], ship.root->transform.position(), 0);
    Frames(5);
    EXPECT_EQ(pc->shipLevel, 1);
    Advance(1.5);  // the collider is on again and takes the power-up it overlaps
    EXPECT_EQ(pc->shipLevel, 2);
}

class ShipCoins : public ShipFixture {
protected:
    GameObject* Coin(int value) {
        GameObject* c = engine.Instantiate(BuildCoinPrefab(value), ship.root->transform.position(), 0);
        Frames(2);
        return c;
    }
    // Switching the ship's collider off and on makes the overlap begin anew without moving
    // anything. The frames after each switch let the engine notice the change.
    void TouchAgain() {
        ship.collider->enabled = false;
        Frames(2);
        ship.collider->enabled = true;
        Frames(2);
    }
};

TEST_F(ShipCoins, ACoinIsTakenOnceAndWrittenWithoutSeparators) {
    Launch();
    // Four digits, so a thousands separator would show up in the text: 1234 + 5 must read 1239.
    run->in_Game_Money = 1234;
    // Scripted before the coin is spawned, because the sound is drawn when the coin is taken;
    // index 1 picks CoinB.
    engine.random.ScriptInts({1});  // the second of the three coin sounds
    Ref<GameObject> coin(Coin(5));
    ASSERT_TRUE(coin);
    EXPECT_EQ(run->in_Game_Money, 1239);
    EXPECT_EQ(hud->in_Game_MoneyUI->text, "Coin : 1239");
    EXPECT_EQ(Played(Sound::CoinB), 1);
    EXPECT_EQ(Played(Sound::CoinA) + Played(Sound::CoinC), 0);
    EXPECT_FALSE(coin->GetComponent<CoinValue>()->canTake);
    EXPECT_FALSE(coin->transform.GetChild(0)->gameObject->activeSelf());
    EXPECT_TRUE(coin->GetComponent<CoinValue>()->coinEffect->isPlaying());
    TouchAgain();  // collected, not yet removed: nothing more
    EXPECT_EQ(run->in_Game_Money, 1239);
    EXPECT_EQ(Played(Sound::CoinA) + Played(Sound::CoinB) + Played(Sound::CoinC), 1);
    Advance(0.5);
    EXPECT_FALSE(coin);
}

TEST_F(ShipCoins, ACoinThatCannotBeTakenStays) {
    Launch();
    // Spawned away from the ship so that canTake is already false when the coin is moved onto it.
    GameObject* c = engine.Instantiate(BuildCoinPrefab(3), {40, 40, 0}, 0);
    c->GetComponent<CoinValue>()->canTake = false;
    c->transform.SetPosition(ship.root->transform.position());
    Ref<GameObject> coin(c);
    // Twice the half second after which a taken coin is gone, so a coin still present was really
    // refused.
    Advance(1);
    EXPECT_TRUE(coin);
    EXPECT_EQ(run->in_Game_Money, 0);
    EXPECT_TRUE(coin->transform.GetChild(0)->gameObject->activeSelf());
}

}  // namespace
}  // namespace af::test
