/*
 * Flies a bullet forward each frame and lets the two objects' tags decide what a contact does.
 * OnTriggerEnter2D asks Judge for the outcome, adds a blast if called for, and leaves the ending
 * to HitEnding; lifetime and culling end bullets that hit nothing.
 */
#include "player/BulletBehaviour.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "run/GameplayLinks.h"

namespace af {

namespace {

bool IsOneOf(const std::string& tag, std::initializer_list<const char*> tags) {
    for (const char* t : tags)
        if (tag == t) return true;
    return false;
}

}  // namespace

void bulletBehaviour::Start() { engine().Destroy(gameObject, kLifetime); }

void bulletBehaviour::Update() {
    // Scaled by frame time: at speed 20, a 0.05 s frame moves it 1 unit.
    const Vector3 step = transform().right() * (bulletSpeed * engine().time.deltaTime);
    transform().SetPosition(transform().position() + step);
}

bulletBehaviour::Contact bulletBehaviour::Judge(const std::string& other) const {
    const std::string& own = gameObject->tag;
    if (own == "playerBullet") {
        if (IsOneOf(other, {"Player", "playerBullet", "PowerUp", "Culling"})) return Contact::Ignore;
        if (doExplosion && IsOneOf(other, {"Enemy", "Boss"})) return Contact::Explode;
        return Contact::End;
    }
    if (own == "enemyBullet") {
        if (IsOneOf(other, {"Enemy", "enemyBullet", "PowerUp", "Culling", "Boss"})) return Contact::Ignore;
        return Contact::End;
    }
    // A bullet with another tag ignores every contact and goes by lifetime or culling.
    return Contact::Ignore;
}

void bulletBehaviour::OnTriggerEnter2D(Collider2D& other) {
    const Contact c = Judge(other.gameObject->tag);
    if (c == Contact::Ignore) return;
    // Without an explosion prefab, an Explode contact still ends the bullet in the ordinary way.
    if (c == Contact::Explode && explosionEffect) {
        if (GameObject* blast = engine().Instantiate(explosionEffect, transform().position(), 0))
            blast->transform.localScale = explosionRadiusUpgrade;
    }
    HitEnding();
}

void bulletBehaviour::HitEnding() {
    if (bulletEffect && gameplay::ParticlesOn()) engine().Instantiate(bulletEffect, transform().position(), 0);
    // It keeps flying for that moment, so the sparks read as a hit rather than a vanishing.
    engine().Destroy(gameObject, kHitLinger);
}

void bulletBehaviour::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject->tag == "Culling") engine().Destroy(gameObject);
}

}  // namespace af
