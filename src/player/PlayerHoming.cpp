/*
 * Flies a missile at one target and ends it on contact. Start sets the lifetime and a fallback
 * point; Update follows the stored target, or searches and flies to that point meanwhile. A target
 * once found is kept until its reference comes back empty, even if another comes nearer.
 */
#include "player/PlayerHoming.h"

#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider2D.h"
#include "run/GameplayLinks.h"

namespace af {

namespace {

// Left squared: comparing distances needs no square root, as the order is the same.
float SqrDistance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool Ignored(const std::string& tag) {
    return tag == "Player" || tag == "playerBullet" || tag == "PowerUp" || tag == "Culling";
}

}  // namespace

void PlayerHoming::Awake() { rb.Reset(GetComponent<Rigidbody2D>()); }

void PlayerHoming::Start() {
    engine().Destroy(gameObject, kLifetime);
    const Vector3 p = transform().position();
    // Whole numbers from -100 to 99 on each axis, x first.
    const int a = engine().random.Range(-100, 100);
    const int b = engine().random.Range(-100, 100);
    randomDirectionWhenNoTarget = {p.x + float(a), p.y + float(b)};
}

GameObject* PlayerHoming::FindTarget(const Engine& engine, Vector3 from) {
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (const char* tag : {"Enemy", "Boss"}) {
        for (GameObject* candidate : engine.FindGameObjectsWithTag(tag)) {
            const float d = SqrDistance(candidate->transform.position(), from);
            // The first candidate is taken whatever its distance, so the starting 0 never wins.
            if (!best || d < bestDistance) {
                best = candidate;
                bestDistance = d;
            }
        }
    }
    return best;
}

void PlayerHoming::Update() {
    if (GameObject* chased = target.get()) {
        FlyToward(chased->transform.position());
        return;
    }
    // Searched every frame until something is found; this frame still flies to the random point.
    target.Reset(FindTarget(engine(), transform().position()));
    FlyToward({randomDirectionWhenNoTarget.x, randomDirectionWhenNoTarget.y, 0});
}

void PlayerHoming::FlyToward(Vector3 point) {
    const Vector3 p = transform().position();
    transform().LookAt2D(point);
    // MoveTowards stops at the point rather than passing it. At speed 12 a frame of 1/60 s moves
    // 0.2 units, and a whole life of 4 s about 48.
    transform().SetPosition(MoveTowards(p, point, speed * engine().time.deltaTime));
}

void PlayerHoming::OnTriggerEnter2D(Collider2D& other) {
    const std::string& tag = other.gameObject->tag;
    if (Ignored(tag)) return;
    // Other contacts, such as an obstacle, still end the missile but leave no explosion.
    if (doExplosion && explosionEffect && (tag == "Enemy" || tag == "Boss")) {
        if (GameObject* blast = engine().Instantiate(explosionEffect, transform().position(), 0))
            blast->transform.localScale += explosionRadiusUpgrade;  // grows the template's own size
    }
    if (bulletEffect && gameplay::ParticlesOn()) engine().Instantiate(bulletEffect, transform().position(), 0);
    engine().Destroy(gameObject, kHitLinger);
}

void PlayerHoming::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject->tag == "Culling") engine().Destroy(gameObject);
}

}  // namespace af
