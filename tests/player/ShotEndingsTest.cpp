// How bullets and missiles end: by the tag of what they touch, after 4 s, and on leaving the culling
// area; what they leave behind (sparks, explosions); and how a missile picks and chases its target.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "player/BulletBehaviour.h"
#include "player/PlayerHoming.h"

namespace af::test {
namespace {

enum class Shot { Bullet, Missile, EnemyBullet };

class ShotFixture : public ShipFixture {
protected:
    ShotFixture() {
        weapons = BuildPlayerWeaponPrefabs();
        StartRun();
    }

    // A shot at rest, so only its contacts decide its end.
    GameObject* Fire(Shot kind, Vector2 at, bool explosive = false, float radius = 1.5f) {
        const PrefabRef& prefab = kind == Shot::Missile ? weapons.missile : weapons.bullet;
        GameObject* o = engine.Instantiate(prefab, {at.x, at.y, 0}, 0);
        if (auto* b = o->GetComponent<bulletBehaviour>()) {
            b->bulletSpeed = 0;
            b->doExplosion = explosive;
            b->explosionRadiusUpgrade = {radius, radius, radius};
        }
        if (auto* m = o->GetComponent<PlayerHoming>()) {
            m->speed = 0;
            m->doExplosion = explosive;
            m->explosionRadiusUpgrade = {radius, radius, radius};
        }
        if (kind == Shot::EnemyBullet) o->tag = "enemyBullet";
        return o;
    }

    PlayerWeaponPrefabs weapons;
};

struct EndingCase {
    const char* what;
    Shot shot;
    const char* otherTag;
    bool explosive;
    int sparks;            // 0: the shot flies on
    float explosionScale;  // 0: no explosion
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.what; }

class ShotEndings : public ShotFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ShotEndings, ByTheTagOfWhatTheyTouch) {
    const EndingCase& c = GetParam();
    // Far from the ship, whose own tag would take part otherwise.
    GameObject* shot = Fire(c.shot, {30, 30}, c.explosive);
    Ref<GameObject> alive(shot);
    Thing(c.otherTag, {30.2f, 30});
    Frames(3);  // the contact
    EXPECT_TRUE(alive) << "a hit shot keeps flying for 0.1 s";
    Advance(0.12);
    EXPECT_EQ(!alive, c.sparks > 0);
    EXPECT_EQ(CountNamed("BulletHit"), c.sparks);
    const std::vector<GameObject*> explosions = AllNamed("Explosion");
    ASSERT_EQ(explosions.size(), c.explosionScale > 0 ? 1u : 0u);
    if (c.explosionScale > 0) {
        EXPECT_EQ(explosions[0]->transform.localScale.x, c.explosionScale);
        EXPECT_EQ(explosions[0]->tag, "instakill");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ship, ShotEndings,
    ::testing::Values(
        // A player bullet passes the ship, its own kind, pickups and the culling area; it ends on the rest.
        EndingCase{"BulletThroughPlayer", Shot::Bullet, "Player", true, 0, 0},
        EndingCase{"BulletThroughBullet", Shot::Bullet, "playerBullet", false, 0, 0},
        EndingCase{"BulletThroughPowerUp", Shot::Bullet, "PowerUp", true, 0, 0},
        EndingCase{"BulletIntoCulling", Shot::Bullet, "Culling", false, 0, 0},
        EndingCase{"BulletOnEnemy", Shot::Bullet, "Enemy", false, 1, 0},
        EndingCase{"ExplosiveBulletOnEnemy", Shot::Bullet, "Enemy", true, 2, 1.5f},
        EndingCase{"ExplosiveBulletOnBoss", Shot::Bullet, "Boss", true, 2, 1.5f},
        EndingCase{"ExplosiveBulletOnObstacle", Shot::Bullet, "Obstacle", true, 1, 0},
        EndingCase{"BulletOnEnemyBullet", Shot::Bullet, "enemyBullet", false, 1, 0},
        // An explosive shot that meets its own explosion (tag "instakill") ends on it a second time, which
        // shows as a second spark where the first one is. A missile's explosion grows its template's size
        // by the radius.
        EndingCase{"MissileThroughPowerUp", Shot::Missile, "PowerUp", true, 0, 0},
        EndingCase{"MissileOnEnemy", Shot::Missile, "Enemy", false, 1, 0},
        EndingCase{"ExplosiveMissileOnBoss", Shot::Missile, "Boss", true, 2, 2.5f},
        EndingCase{"ExplosiveMissileOnObstacle", Shot::Missile, "Obstacle", true, 1, 0},
        // An enemy bullet passes enemies, bosses, its own kind and pickups; it ends on the ship and the rest.
        EndingCase{"EnemyBulletThroughEnemy", Shot::EnemyBullet, "Enemy", false, 0, 0},
        EndingCase{"EnemyBulletThroughBoss", Shot::EnemyBullet, "Boss", false, 0, 0},
        EndingCase{"EnemyBulletThroughPowerUp", Shot::EnemyBullet, "PowerUp", false, 0, 0},
        EndingCase{"EnemyBulletOnPlayer", Shot::EnemyBullet, "Player", false, 1, 0},
        EndingCase{"EnemyBulletOnPlayerBullet", Shot::EnemyBullet, "playerBullet", false, 1, 0},
        EndingCase{"EnemyBulletOnBlast", Shot::EnemyBullet, "instakill", false, 1, 0}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.what); });

TEST_F(ShotFixture, ABulletWithAnotherTagIgnoresEverything) {
    GameObject* shot = Fire(Shot::Bullet, {30, 30});
    shot->tag = "Untagged";
    Ref<GameObject> alive(shot);
    Thing("Enemy", {30, 30});
    Thing("Obstacle", {30, 30.2f});
    Advance(0.3);
    EXPECT_TRUE(alive);
}

TEST_F(ShotFixture, ShotsEndAfterFourSecondsOrOnLeavingTheCullingArea) {
    Launch();
    ship.root->SetActive(false);  // the ship keeps out of this
    Thing("Culling", {0, 0}, {40, 40});
    for (Shot kind : {Shot::Bullet, Shot::Missile}) {
        SCOPED_TRACE(kind == Shot::Bullet ? "bullet" : "missile");
        Ref<GameObject> stays(Fire(kind, {1, 1}));
        Ref<GameObject> leaves(Fire(kind, {2, 2}));
        Frames(3);
        leaves->transform.SetPosition({25, 0, 0});
        Frames(2);
        EXPECT_FALSE(leaves);  // at once, no sparks
        EXPECT_TRUE(stays);
        Advance(3.8);
        EXPECT_TRUE(stays);
        Advance(0.2);
        EXPECT_FALSE(stays);
    }
    EXPECT_EQ(CountNamed("BulletHit"), 0);
}

TEST_F(ShotFixture, WithParticlesOffHitsLeaveNoSparksButExplosionsStillAppear) {
    record->doParticle = false;
    Fire(Shot::Bullet, {30, 30}, true);
    Fire(Shot::Missile, {-30, 30}, true);
    Thing("Enemy", {30, 30});
    Thing("Enemy", {-30, 30});
    Frames(3);
    EXPECT_EQ(CountNamed("BulletHit"), 0);
    EXPECT_EQ(CountNamed("Explosion"), 2);
}

TEST_F(ShotFixture, ABulletFliesAlongItsRightAxis) {
    GameObject* o = engine.Instantiate(weapons.bullet, {0, 0, 0}, 90);
    Frame();
    const Vector3 from = o->transform.position();
    Frames(30);
    const Vector3 to = o->transform.position();
    EXPECT_NEAR(to.x - from.x, 0, 1e-4f);
    EXPECT_NEAR(to.y - from.y, kPlayerBulletSpeed * 0.5f, 1e-3f);
}

TEST_F(ShotFixture, TheExplosionHurtsOnlyInItsFirstTenthOfASecond) {
    GameObject* blast = engine.Instantiate(weapons.explosion, {0, 0, 0}, 0);
    auto* trigger = blast->GetComponent<BoxCollider2D>();
    Ref<GameObject> alive(blast);
    Frame();  // its first frame
    Advance(0.09);
    EXPECT_TRUE(trigger->enabled);
    Advance(0.03);
    EXPECT_FALSE(trigger->enabled);
    Advance(0.55);  // 0.65 s after its first frame
    EXPECT_TRUE(alive);
    Advance(0.07);  // past 0.7 s
    EXPECT_FALSE(alive);
}

// ---------------------------------------------------------------- missile targets

struct TargetCase {
    const char* what;
    std::vector<std::pair<const char*, Vector2>> things;  // in creation order
    int expected;                                          // index into things, -1 for none
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.what; }

class MissileTargets : public ShotFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(MissileTargets, NearestEnemyThenBossFirstOnTies) {
    const TargetCase& c = GetParam();
    std::vector<GameObject*> made;
    for (auto& [tag, at] : c.things) made.push_back(Thing(tag, at));
    GameObject* found = PlayerHoming::FindTarget(engine, {0, 0, 0});
    EXPECT_EQ(found, c.expected < 0 ? nullptr : made[size_t(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Ship, MissileTargets,
    ::testing::Values(
        TargetCase{"None", {{"Obstacle", {1, 0}}, {"PowerUp", {0, 1}}}, -1},
        TargetCase{"NearestEnemy", {{"Enemy", {5, 0}}, {"Enemy", {0, -3}}, {"Enemy", {4, 4}}}, 1},
        TargetCase{"NearerBoss", {{"Enemy", {5, 0}}, {"Boss", {0, 2}}}, 1},
        TargetCase{"EnemyWinsATieWithABoss", {{"Boss", {0, 3}}, {"Enemy", {3, 0}}}, 1},
        TargetCase{"FirstEnemyWinsATie", {{"Enemy", {0, -2}}, {"Enemy", {2, 0}}}, 0}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.what); });

TEST_F(ShotFixture, WithoutATargetAMissileFliesToARandomPointAndWaits) {
    struct Case {
        int a, b;
    } cases[] = {{-100, 99}, {3, -7}};
    for (const Case& c : cases) {
        engine.random.ScriptInts({c.a, c.b});
        GameObject* o = engine.Instantiate(weapons.missile, {10, 20, 0}, 0);
        auto* m = o->GetComponent<PlayerHoming>();
        m->speed = 200;
        Frame();
        EXPECT_EQ(m->randomPoint(), (Vector2{10.f + float(c.a), 20.f + float(c.b)}));
        Advance(1);
        EXPECT_EQ(o->transform.position(), (Vector3{10.f + float(c.a), 20.f + float(c.b), 0}));
        engine.Destroy(o);
        Frame();
    }
}

TEST_F(ShotFixture, AMissileChasesAndFacesItsTargetAndSearchesAgainWhenItDies) {
    GameObject* o = engine.Instantiate(weapons.missile, {0, 0, 0}, 0);
    auto* m = o->GetComponent<PlayerHoming>();
    Frame();
    EXPECT_EQ(m->currentTarget(), nullptr);
    GameObject* first = Thing("Enemy", {0, 30});
    GameObject* second = Thing("Enemy", {-40, 0});
    Frame();  // found on the next search, chased from the frame after
    EXPECT_EQ(m->currentTarget(), first);
    auto chase = [&](GameObject* target) {
        const Vector3 before = o->transform.position();
        const Vector3 way = (target->transform.position() - before).normalized();
        Frames(30);
        const Vector3 moved = o->transform.position() - before;
        EXPECT_NEAR(moved.magnitude(), kMissileSpeed * 0.5f, 1e-3f);
        EXPECT_NEAR(Vector2::Dot(moved.normalized().xy(), way.xy()), 1, 1e-5f);
        EXPECT_NEAR(Vector2::Dot(o->transform.up().xy(), way.xy()), 1, 1e-5f);  // nose on the target
    };
    chase(first);
    engine.Destroy(first);
    Frames(2);
    EXPECT_EQ(m->currentTarget(), second);
    chase(second);
}

}  // namespace
}  // namespace af::test
