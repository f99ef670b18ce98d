// The bosses' homing bullet, from its real template: its turn and velocity toward the ship, the coast
// once the ship is gone, and the impact that ends it only on the ship or a ship's bullet.
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/EnemyProjectilePrefabs.h"
#include "enemies/EnemyFixture.h"
#include "enemies/HomingBullet.h"

namespace af::test {
namespace {

constexpr float kTol = 1e-4f;

class HomingShot : public EnemyFixture {
protected:
    HomingShot() : prefab(BuildHomingBullet()) {}
    GameObject* Fire(Vector3 at, float rotation) { return engine.Instantiate(prefab, at, rotation); }
    // Sparks have no tag of their own, so they are picked by name from the untagged objects; the
    // comparison adds 1 or 0.
    int Sparks() const {
        int n = 0;
        for (GameObject* o : engine.FindGameObjectsWithTag("Untagged")) n += o->name == "EnemyBulletSparks";
        return n;
    }
    PrefabRef prefab;
};

// The expected spins fit a turn equal to the cross product of the unit direction to the ship and
// the bullet's nose. In the last case the direction is (0.6, 0.8) and the nose (-1, 0), so the
// turn is 0.6 x 0 - 0.8 x -1 = 0.8, and -50 x 0.8 gives the -40.
TEST_F(HomingShot, TurnsTowardTheShipAndFliesAlongItsNose) {
    struct Case {
        const char* name;
        float rotation;
        Vector3 ship;
        float angularVelocity;  // -50 x turn
        Vector2 velocity;
    };
    const float s = kHomingBulletSpeed;
    const Case cases[] = {
        {"ship to the right", 0, {10, 0, 0}, -50, {0, s}},
        {"ship to the left", 0, {-10, 0, 0}, 50, {0, s}},
        {"ship dead ahead", 0, {0, 10, 0}, 0, {0, s}},
        {"facing left, ship up and right", 90, {3, 4, 0}, -40, {-s, 0}},
    };
    // Without its collider the ship is only something to steer at and cannot end the bullet by
    // contact.
    player->GetComponent<BoxCollider2D>()->enabled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform.SetPosition(c.ship);
        GameObject* b = Fire({0, 0, 0}, c.rotation);
        // One frame sets the spin but does not yet turn the bullet by it: -50 a second would make
        // -1 degree in 0.02 s, and the rotation check has no room for that.
        Frame();
        auto* rb = b->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(rb->angularVelocity, c.angularVelocity, 1e-3f);
        EXPECT_NEAR(rb->velocity.x, c.velocity.x, kTol);
        EXPECT_NEAR(rb->velocity.y, c.velocity.y, kTol);
        // One degree a second of its own, on top of the spin.
        EXPECT_NEAR(b->transform.rotationZ(), c.rotation + 0.02f, 1e-4f);
        Destroy(b);
        Frame();
    }
}

TEST_F(HomingShot, WithTheShipGoneItCoastsOnItsLastVelocity) {
    player->transform.SetPosition({10, 0, 0});
    player->GetComponent<BoxCollider2D>()->enabled = false;
    GameObject* b = Fire({0, 0, 0}, 0);
    Frames(3);
    auto* rb = b->GetComponent<Rigidbody2D>();
    const Vector2 v = rb->velocity;
    const float spin = rb->angularVelocity;
    const float rotation = b->transform.rotationZ();
    Destroy(player);
    Frame();
    // Read one frame later than the rotation, so the position is checked over 5 steps and the
    // rotation over 1 + 5 = 6.
    const Vector3 p = b->transform.position();
    Frames(5);
    EXPECT_EQ(rb->velocity, v);
    EXPECT_EQ(rb->angularVelocity, spin);
    EXPECT_NEAR(b->transform.position().x, p.x + 5 * 0.02f * v.x, 1e-3f);
    EXPECT_NEAR(b->transform.position().y, p.y + 5 * 0.02f * v.y, 1e-3f);
    // Only the integrated spin turns it now; its own degree a second stopped with the steering.
    EXPECT_NEAR(b->transform.rotationZ(), rotation + 6 * 0.02f * spin, 1e-2f);
}

TEST_F(HomingShot, EndsOnlyOnTheShipOrAShipBullet) {
    struct Case {
        const char* tag;
        bool ends;
    };
    const Case cases[] = {{"Player", true},  {"playerBullet", true}, {"Enemy", false}, {"enemyBullet", false},
                          {"Boss", false},   {"PowerUp", false},     {"Culling", false}, {"Obstacle", false},
                          {"instakill", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Far above the origin, so that only the tagged object laid on the bullet can touch it.
        player->transform.SetPosition({0, 40, 0});
        GameObject* b = Fire({0, 0, 0}, 0);
        Ref<GameObject> alive(b);
        GameObject* other = MakeTagged(c.tag, {0, 0, 0}, {1, 1}, false);
        Frame();  // first step: the contact
        EXPECT_EQ(Sparks(), c.ends ? 1 : 0);
        // The contact frame and 0.06 s make 0.08 s, still short of 0.1; the next 0.06 s takes it
        // to 0.14.
        RunFor(0.06);
        EXPECT_TRUE(alive) << "still flying inside its 0.1 s";
        RunFor(0.06);
        EXPECT_EQ(!alive, c.ends);
        if (GameObject* o = alive.get()) Destroy(o);
        Destroy(other);
        RunFor(0.6);  // the sparks burn out
        // Sparks are counted over the whole scene, so leftovers would be added to the next case.
        ASSERT_EQ(Sparks(), 0);
    }
}

TEST_F(HomingShot, AMissedShotBurnsOutAfterItsLifetime) {
    player->transform.SetPosition({0, 400, 0});
    Ref<GameObject> b(Fire({0, 0, 0}, 0));
    // Looks 0.1 s before the lifetime is up and 0.1 s after it, which pins the end without
    // depending on the exact frame.
    RunFor(kHomingBulletLifetime - 0.1);
    EXPECT_TRUE(b);
    RunFor(0.2);
    EXPECT_FALSE(b);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(engine.FindGameObjectsWithTag("enemyBullet").size(), 0u);
}

}  // namespace
}  // namespace af::test
