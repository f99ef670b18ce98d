/*
 * Turns enemy shot settings into prefabs, each a name plus a function that fills in an empty root
 * object. A volley root gets a ring of bullet children and then the component that sets them
 * loose, while a homing shot is a single object carrying its own body, trigger, picture and timer.
 * Both kinds point at one shared spark prefab for their end effect, and the caller's shape decides
 * the ring's count, angle, speed and distance.
 */
#include "content/prefabs/EnemyProjectilePrefabs.h"

#include <cmath>

#include "content/art/SpriteNames.h"
#include "enemies/EnemyVolley.h"
#include "enemies/HomingBullet.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "player/BulletBehaviour.h"
#include "player/SelfDestroy.h"

namespace af {
namespace {

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

// The small flash a bullet leaves where it ends. Shared by every enemy shot; it removes itself.
PrefabRef HitSparks() {
    // Made on the first call and handed out again on later ones, so building another volley costs
    // no new spark prefab.
    static const PrefabRef sparks = std::make_shared<Prefab>("EnemyBulletSparks", [](GameObject& root) {
        auto* ps = root.AddComponent<ParticleSystem>();
        ps->sprite = Art(sprites::kSpark);
        ps->startColor = {1, 0.35f, 0.55f, 1};
        ps->bursts = {{0, 8}};
        ps->duration = 0.1f;
        ps->startSpeedMin = 2;
        ps->startSpeedMax = 6;
        ps->startLifetimeMin = 0.12f;
        ps->startLifetimeMax = 0.3f;
        ps->startSizeMin = 0.12f;
        ps->startSizeMax = 0.25f;
        ps->sortingOrder = kEnemyBulletSortingOrder + 1;
        ps->maxParticles = 8;
        // Must outlast the sparks: they burst at 0 and live at most 0.3 seconds, so removal at 0.5
        // cuts none short.
        root.AddComponent<SelfDestroy>()->timeDestroy = 0.5f;
    });
    return sparks;
}

// The same angle sets both the place on the ring and the bullet's rotation, so its right axis
// points straight out from the gun. At 90 degrees with a muzzle of 0.6 it starts at about (0,
// 0.6), facing up.
void BuildBullet(GameObject& volley, float degrees, const VolleyShape& shape, const PrefabRef& sparks) {
    GameObject* b = volley.engine().CreateGameObject("EnemyBullet", &volley);
    b->tag = "enemyBullet";
    b->transform.localEulerAngles.z = degrees;
    // Degrees to radians, as the standard cosine and sine expect.
    const float r = degrees * 0.017453292f;
    b->transform.localPosition = {std::cos(r) * shape.muzzle, std::sin(r) * shape.muzzle, 0};
    // Its own body makes it a moving trigger, so it meets the culling area and the ship's shots.
    b->AddComponent<Rigidbody2D>();
    b->AddComponent<BoxCollider2D>()->size = {kEnemyBulletHitBox, kEnemyBulletHitBox};
    auto* sr = b->AddComponent<SpriteRenderer>();
    sr->sprite = Art(sprites::kEnemyBullet);
    sr->sortingOrder = kEnemyBulletSortingOrder;
    auto* flight = b->AddComponent<bulletBehaviour>();
    flight->bulletSpeed = shape.bulletSpeed;
    flight->bulletEffect = sparks;
}

void BuildVolley(GameObject& root, const VolleyShape& shape) {
    const PrefabRef sparks = HitSparks();
    // A count of zero or less still gives one bullet, which also keeps the division below away
    // from zero.
    const int n = shape.bullets > 0 ? shape.bullets : 1;
    // Six bullets from angle 0 land at 0, 60, 120, 180, 240 and 300 degrees; i stops before n, so
    // 360 never doubles the first.
    for (int i = 0; i < n; ++i) BuildBullet(root, shape.firstAngle + 360.f * float(i) / float(n), shape, sparks);
    // Sets the bullets free as the volley is made, turned by the gun's rotation, and goes.
    root.AddComponent<EnemyVolley>();
}

void BuildHoming(GameObject& root) {
    root.tag = "enemyBullet";
    root.AddComponent<Rigidbody2D>();
    root.AddComponent<BoxCollider2D>()->size = {0.3f, 0.36f};
    auto* sr = root.AddComponent<SpriteRenderer>();
    sr->sprite = Art(sprites::kHomingBullet);
    sr->sortingOrder = kEnemyBulletSortingOrder;
    auto* homing = root.AddComponent<HomingBullet>();
    homing->speed = kHomingBulletSpeed;
    homing->bulletEffect = HitSparks();
    root.AddComponent<SelfDestroy>()->timeDestroy = kHomingBulletLifetime;
}

}  // namespace

PrefabRef BuildEnemyVolley(const std::string& name, const VolleyShape& shape) {
    // The shape is captured by value, so the prefab stays valid after the caller's own copy is
    // gone.
    return std::make_shared<Prefab>(name, [shape](GameObject& root) { BuildVolley(root, shape); });
}

PrefabRef BuildHomingBullet() {
    return std::make_shared<Prefab>("HomingBullet", [](GameObject& root) { BuildHoming(root); });
}

}  // namespace af
