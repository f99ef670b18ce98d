#include "content/prefabs/BossPrefabs.h"

#include <cmath>
#include <string>

#include "bosses/BossLaser.h"
#include "bosses/BossShip.h"
#include "bosses/FinalBoss.h"
#include "content/art/SpriteNames.h"
#include "content/prefabs/EnemyDeathEffect.h"
#include "content/prefabs/EnemyProjectilePrefabs.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "player/SelfDestroy.h"

namespace af {
namespace {

constexpr float kDegToRad = 0.017453292f;
// Above the enemies, below the ship (20) and its shots, so the player always reads their own ship.
constexpr int kBossSortingOrder = 12;
constexpr int kLaserSortingOrder = 60;

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

SpriteRenderer* AddSprite(GameObject& o, std::string_view sprite, int order, Vector2 size = {},
                          BlendMode blend = BlendMode::Alpha) {
    auto* sr = o.AddComponent<SpriteRenderer>();
    sr->sprite = Art(sprite);
    sr->sortingOrder = order;
    sr->size = size;
    sr->blend = blend;
    return sr;
}

GameObject* Child(GameObject& parent, const std::string& name, Vector3 at = {}, float degrees = 0) {
    GameObject* o = parent.engine().CreateGameObject(name, &parent);
    o->transform.localPosition = at;
    o->transform.localEulerAngles.z = degrees;
    return o;
}

// The small blasts of a dying boss: hot sparks over an ember cloud.
PrefabRef DyingBlast() {
    static const PrefabRef blast = BuildEnemyDeathEffect("BossDying", Color{1, 0.55f, 0.2f, 1});
    return blast;
}

ParticleSystem* Burst(GameObject& o, std::string_view sprite, int count, float speedMin, float speedMax, float sizeMin,
                      float sizeMax, float lifeMax) {
    auto* ps = o.AddComponent<ParticleSystem>();
    ps->sprite = Art(sprite);
    ps->bursts = {{0, count}};
    ps->duration = 0.3f;
    ps->startSpeedMin = speedMin;
    ps->startSpeedMax = speedMax;
    ps->startLifetimeMin = lifeMax * 0.45f;
    ps->startLifetimeMax = lifeMax;
    ps->startSizeMin = sizeMin;
    ps->startSizeMax = sizeMax;
    ps->drag = 1.2f;
    ps->sortingOrder = 45;
    ps->maxParticles = count;
    return ps;
}

// The final explosion: a wide spray of sparks, a slow shock of soft light and a second, delayed wave,
// all recoloured with the boss's colour by the death sequence.
PrefabRef FinalExplosion() {
    static const PrefabRef explosion = std::make_shared<Prefab>("BossExplosion", [](GameObject& root) {
        Burst(root, sprites::kSpark, 160, 6, 26, 0.35f, 0.9f, 1.6f);
        Burst(*Child(root, "Glow"), sprites::kSoftParticle, 60, 1, 9, 1.2f, 3.2f, 2.0f)->shrink = true;
        ParticleSystem* wave = Burst(*Child(root, "SecondWave"), sprites::kSpark, 90, 3, 14, 0.3f, 0.7f, 1.3f);
        wave->bursts = {{0.25f, 90}};
        wave->duration = 0.5f;
        root.AddComponent<SelfDestroy>()->timeDestroy = 3;
    });
    return explosion;
}

PrefabRef StraightBullet(const std::string& name, float speed) {
    VolleyShape one;
    one.bullets = 1;
    one.firstAngle = 0;
    one.bulletSpeed = speed;
    one.muzzle = 0;
    return BuildEnemyVolley(name, one);
}

std::vector<Color> BossColors() {
    // White, red, blue, green, yellow, pink, purple: the demon's colour types in order.
    return {Color::FromRGBA8(245, 245, 255), Color::FromRGBA8(255, 60, 60),  Color::FromRGBA8(70, 130, 255),
            Color::FromRGBA8(70, 255, 110),  Color::FromRGBA8(255, 225, 60), Color::FromRGBA8(255, 110, 200),
            Color::FromRGBA8(175, 90, 255)};
}

// What every boss shares: the tag, the body and hull, the sprite, the effects, the colours, the values.
void BossShell(GameObject& root, BossController& boss, std::string_view sprite, std::vector<Vector2> hull,
               const BossValues& values) {
    root.tag = "Boss";
    root.AddComponent<Rigidbody2D>();
    root.AddComponent<PolygonCollider2D>()->points = std::move(hull);
    GameObject* picture = Child(root, "Sprite");
    boss.bossSR = AddSprite(*picture, sprite, kBossSortingOrder);
    boss.particleDying = DyingBlast();
    boss.particleExplode = FinalExplosion();
    boss.bossColors = BossColors();
    boss.hp = values.hp;
    boss.maxHP = values.hp;
    boss.score = values.score;
    boss.money = values.money;
}

// Shot points evenly round a ring, each facing outward (bullets fly along a point's right axis).
std::vector<GameObject*> ShotRing(GameObject& parent, int count, float radius, std::string_view marker) {
    std::vector<GameObject*> points;
    for (int i = 0; i < count; ++i) {
        const float degrees = 360.f * float(i) / float(count) + 90;
        const float r = degrees * kDegToRad;
        GameObject* p = Child(parent, "ShotPoint" + std::to_string(i), {std::cos(r) * radius, std::sin(r) * radius, 0},
                              degrees);
        AddSprite(*p, marker, kBossSortingOrder + 1, {0.6f, 0.6f}, BlendMode::Additive);
        points.push_back(p);
    }
    return points;
}

void BuildShipBoss(GameObject& root) {
    auto* boss = root.AddComponent<BossShip>();
    // The hull inside the drawn wings and nose (the picture faces down: its nose is at -y).
    BossShell(root, *boss, sprites::kShipBoss,
              {{-2.9f, 0.6f}, {-2.9f, 0.2f}, {-0.6f, -1.6f}, {0, -2.3f}, {0.6f, -1.6f}, {2.9f, 0.2f}, {2.9f, 0.6f},
               {1.9f, 1.1f}, {0, 1.9f}, {-1.9f, 1.1f}},
              ShipBossValues());
    boss->names = {"VENGEANCE", "RUIN", "THE VOID", "ASHES", "STORMS", "SORROW", "IRON TEETH", "NO RETURN"};
    boss->moveRight = true;
    boss->speed = 0.8f;
    boss->homingBullet = BuildHomingBullet();
    boss->attackMovesetTimer = 9;
    boss->basicAttackTimer = 1.5f;
    boss->rotateSpeed = 150;
    boss->bullet = StraightBullet("ShipBossBullet", 8);
    boss->homingBulletPoint = Child(root, "HomingBulletPoint", {0, -2.5f, 0});
    for (GameObject* p : ShotRing(root, 8, 2.7f, sprites::kShipBossShotPoint)) boss->shotPoints.push_back(p);
}

void BuildDemonBoss(GameObject& root) {
    auto* boss = root.AddComponent<FinalBoss>();
    BossShell(root, *boss, sprites::kDemonBoss,
              {{-3.6f, 2.3f}, {-3.4f, -0.9f}, {-1.0f, -2.6f}, {1.0f, -2.6f}, {3.4f, -0.9f}, {3.6f, 2.3f}, {1.4f, 3.2f},
               {-1.4f, 3.2f}},
              DemonBossValues());
    boss->speed = 4;
    boss->basicBullet = StraightBullet("DemonBullet", 7);
    boss->homingBullet = BuildHomingBullet();
    GameObject* eye = Child(root, "Eye");
    AddSprite(*eye, sprites::kDemonEye, kBossSortingOrder + 1, {1.6f, 1.6f});
    GameObject* ring = Child(root, "ShotPoints");
    ShotRing(*ring, 8, 2.4f, sprites::kDemonShotPoint);
    boss->shotPointParent = ring;
    // The eye laser turns about the eye; its beam runs out along the pivot's +y. It starts aimed down
    // and to the left, so its first sweep crosses the arena below the demon.
    GameObject* pivot = Child(root, "EyeLaser", {0, 0, 0}, 117.5f);
    BuildLaserBeam(*pivot, true, kEyeLaserLength, true);
    pivot->SetActive(false);
    boss->eyeLaserPoint = pivot;
}

}  // namespace

BossValues ShipBossValues() { return {100, 1000, 150}; }
BossValues DemonBossValues() { return {50, 2000, 300}; }

BossLaser* BuildLaserBeam(GameObject& holder, bool vertical, float length, bool fromPivot) {
    // The beam's object sits at the beam's middle: from the pivot out, or centred on the holder.
    GameObject* beam = Child(holder, "Beam", fromPivot ? Vector3{0, length / 2, 0} : Vector3{});
    beam->tag = "enemyBullet";
    auto across = [&](float w) { return vertical ? Vector2{w, length} : Vector2{length, w}; };
    auto* laser = beam->AddComponent<BossLaser>();
    laser->beamWidth = fromPivot ? 1.4f : 1.6f;
    GameObject* warm = Child(*beam, "WarmUp");
    laser->warmUp = AddSprite(*warm, vertical ? sprites::kLaserWarningVertical : sprites::kLaserWarningHorizontal,
                              kLaserSortingOrder, across(0.5f), BlendMode::Additive);
    GameObject* glow = Child(*beam, "Glow");
    laser->beam = AddSprite(*glow, fromPivot ? sprites::kEyeLaser : vertical ? sprites::kLaserVertical
                                                                             : sprites::kLaserHorizontal,
                            kLaserSortingOrder, across(laser->beamWidth), BlendMode::Additive);
    // The bite is a little narrower than the glow, so a graze of the halo does not count.
    auto* box = beam->AddComponent<BoxCollider2D>();
    box->size = across(laser->beamWidth * 0.7f);
    laser->trigger = box;
    laser->Warn();
    return laser;
}

GameObject* BuildScreenLaser(Engine& engine, GameObject* parent, const std::string& name, bool vertical, float length) {
    GameObject* holder = engine.CreateGameObject(name, parent);
    BuildLaserBeam(*holder, vertical, length, false);
    holder->SetActive(false);
    return holder;
}

std::vector<PrefabRef> BuildBossPrefabs() {
    return {std::make_shared<Prefab>("ShipBoss", [](GameObject& root) { BuildShipBoss(root); }),
            std::make_shared<Prefab>("DemonBoss", [](GameObject& root) { BuildDemonBoss(root); })};
}

}  // namespace af
