/*
 * Builds the prefabs for the player's bullet and missile and for the effects they and the ship
 * leave behind. The small helpers make a child picture, a spark burst and an animated fireball,
 * which the build functions combine on a root object. Both shots carry references to the same hit
 * and explosion prefabs, so those are created first. The effects remove themselves on a timer that
 * has to run longer than their visible parts.
 */
#include "content/prefabs/PlayerWeaponPrefabs.h"

#include <string>

#include "content/art/SpriteNames.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "player/BulletBehaviour.h"
#include "player/ExplosiveBulletLook.h"
#include "player/PlayerHoming.h"
#include "player/SelfDestroy.h"
#include "player/SpriteFlipbook.h"

namespace af {
namespace {

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

// The picture sits on a child, so it can be turned or scaled without disturbing the root's trigger
// or flight direction.
SpriteRenderer* Picture(GameObject& parent, std::string_view sprite, int order) {
    GameObject* o = parent.engine().CreateGameObject("Sprite", &parent);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Art(sprite);
    sr->sortingOrder = order;
    return sr;
}

// One burst at time 0 that lasts as long as its longest-lived spark. The colour is not set here,
// so a caller wanting a particular one sets it on the system itself.
void Burst(ParticleSystem& ps, int count, float speedMin, float speedMax, float lifeMin, float lifeMax, float sizeMin,
           float sizeMax) {
    ps.sprite = Art(sprites::kSpark);
    ps.bursts = {{0, count}};
    ps.duration = lifeMax;
    ps.startSpeedMin = speedMin;
    ps.startSpeedMax = speedMax;
    ps.startLifetimeMin = lifeMin;
    ps.startLifetimeMax = lifeMax;
    ps.startSizeMin = sizeMin;
    ps.startSizeMax = sizeMax;
    ps.drag = 2.5f;
    ps.sortingOrder = kEffectSortingOrder + 1;
}

// Shows the first explosion frame from the start, then runs through the full set in the given
// seconds. The scale applies to the picture's child only, so a trigger on the root keeps its size.
void Fireball(GameObject& root, float seconds, float scale) {
    SpriteRenderer* sr = Picture(root, sprites::kExplosion[0], kEffectSortingOrder);
    sr->blend = BlendMode::Additive;
    sr->gameObject->transform.localScale = {scale, scale, 1};
    auto* book = sr->gameObject->AddComponent<SpriteFlipbook>();
    for (std::string_view frame : sprites::kExplosion) book->frames.push_back(Art(frame));
    book->duration = seconds;
}

void BuildBullet(GameObject& root, const PrefabRef& hit, const PrefabRef& explosion) {
    root.tag = "playerBullet";
    root.AddComponent<Rigidbody2D>();
    // The bullet flies along its right axis: long across x.
    root.AddComponent<BoxCollider2D>()->size = {0.5f, 0.22f};
    auto* b = root.AddComponent<bulletBehaviour>();
    b->bulletSpeed = kPlayerBulletSpeed;
    b->bulletEffect = hit;
    b->explosionEffect = explosion;
    // The pictures point up; a quarter turn lays them along the flight.
    SpriteRenderer* sr = Picture(root, sprites::kPlayerBullet, kPlayerShotSortingOrder);
    sr->gameObject->transform.localEulerAngles.z = -90;
    auto* look = root.AddComponent<ExplosiveBulletLook>();
    // The look component swaps pictures on this renderer, so it is given the child's renderer
    // rather than searching the root.
    look->picture = sr;
    look->explosiveSprite = Art(sprites::kExplosiveBullet);
}

void BuildMissile(GameObject& root, const PrefabRef& hit, const PrefabRef& explosion) {
    root.tag = "playerBullet";
    root.AddComponent<Rigidbody2D>();
    // Tall along y, the opposite of the bullet's box: the missile's picture keeps its upright
    // pose, with no quarter turn.
    root.AddComponent<BoxCollider2D>()->size = {0.32f, 0.7f};
    auto* m = root.AddComponent<PlayerHoming>();
    m->speed = kMissileSpeed;
    m->bulletEffect = hit;
    m->explosionEffect = explosion;
    Picture(root, sprites::kPlayerMissile, kPlayerShotSortingOrder);
}

void BuildExplosion(GameObject& root) {
    root.tag = "instakill";
    auto* trigger = root.AddComponent<BoxCollider2D>();
    trigger->size = {2, 2};  // the fireball's width at scale 1
    auto* life = root.AddComponent<SelfDestroy>();
    // The timer component also gets the trigger, tying the area that does the damage to the
    // object's life.
    life->boxCollider = trigger;
    // A tenth of a second longer than the 0.6 second fireball, so the last frame is not cut off.
    life->timeDestroy = 0.7f;
    Fireball(root, 0.6f, 1);
}

// Sparks live up to 0.3 seconds and the flash 0.08, both well inside the half second before
// removal.
void BuildHitSparks(GameObject& root) {
    auto* ps = root.AddComponent<ParticleSystem>();
    Burst(*ps, 10, 3, 8, 0.12f, 0.3f, 0.12f, 0.28f);
    ps->startColor = {1, 0.9f, 0.55f, 1};
    GameObject* flash = root.engine().CreateGameObject("Flash", &root);
    auto* sr = flash->AddComponent<SpriteRenderer>();
    sr->sprite = Art(sprites::kHitFlash);
    sr->blend = BlendMode::Additive;
    sr->sortingOrder = kEffectSortingOrder + 2;
    auto* book = flash->AddComponent<SpriteFlipbook>();
    // A flipbook with a single frame serves as a timer for the flash, which draws one order above
    // the sparks.
    book->frames = {sr->sprite};
    book->duration = 0.08f;
    root.AddComponent<SelfDestroy>()->timeDestroy = 0.5f;
}

// Purely visual: unlike the shot explosion it has no tag or trigger, so it destroys nothing.
// Sparks last up to 0.9 seconds and the fireball 0.7, so removal waits until 1.2.
void BuildShipExplosion(GameObject& root) {
    auto* ps = root.AddComponent<ParticleSystem>();
    Burst(*ps, 70, 4, 13, 0.35f, 0.9f, 0.18f, 0.45f);
    Fireball(root, 0.7f, 1.6f);
    root.AddComponent<SelfDestroy>()->timeDestroy = 1.2f;
}

}  // namespace

PlayerWeaponPrefabs BuildPlayerWeaponPrefabs() {
    PlayerWeaponPrefabs p;
    p.bulletHitEffect = std::make_shared<Prefab>("BulletHit", BuildHitSparks);
    p.explosion = std::make_shared<Prefab>("Explosion", BuildExplosion);
    p.deadEffect = std::make_shared<Prefab>("ShipExplosion", BuildShipExplosion);
    // The bullet and missile functions capture these references by value, so the effects stay
    // alive with them even if the returned struct is dropped. Copied before the effects were made,
    // they would be null.
    PrefabRef hit = p.bulletHitEffect, explosion = p.explosion;
    p.bullet = std::make_shared<Prefab>("PlayerBullet",
                                        [hit, explosion](GameObject& root) { BuildBullet(root, hit, explosion); });
    p.missile = std::make_shared<Prefab>("PlayerMissile",
                                         [hit, explosion](GameObject& root) { BuildMissile(root, hit, explosion); });
    return p;
}

}  // namespace af
