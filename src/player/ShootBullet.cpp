/*
 * Fires bullets and missiles on two separate clocks. Awake finds the ship's controller, Start
 * takes the explosion size from its upgrades, and Update hands both steps the same time while the
 * run is in play. Each step checks its conditions, books its next shot, spawns one at the muzzle
 * and may then mark it explosive.
 */
#include "player/ShootBullet.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "player/BulletBehaviour.h"
#include "player/PlayerController.h"
#include "player/PlayerHoming.h"
#include "run/GameplayLinks.h"

namespace af {

float ShootBullet::damage = 0;
float ShootBullet::fireRate = ShootBullet::kBaseFireRate;
float ShootBullet::missileFireRate = 0;

namespace {

GameObject* Topmost(GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

}  // namespace

void ShootBullet::Awake() {
    // Looks on the topmost object only; a controller on an object in between is not found.
    playerController.Reset(Topmost(gameObject)->GetComponent<PlayerController>());
    if (!playerController) Debug::Log("ShootBullet: no PlayerController above " + gameObject->name + "; it will not fire");
}

void ShootBullet::Start() {
    if (const PlayerController* ship = playerController.get()) {
        // Read once, so an upgrade changed after Start does not reach this gun's shots.
        const float r = ship->playerUpgrade.explosiveRadiusUpgrade;
        explosiveRadius = {r, r, r};
    }
    if (!bullet) Debug::Log("ShootBullet: " + gameObject->name + " has no bullet template; it fires no bullets");
}

void ShootBullet::Update() {
    if (!playerController || gameplay::State(GameState::MENU) != GameState::PLAY) return;
    const double now = engine().time.time;
    BulletStep(now);
    MissileStep(now);
}

void ShootBullet::BulletStep(double now) {
    // A rate of 0 or below means an endless interval: the gun holds fire.
    if (!bullet || !Time::Reached(now, shootBasicDelay) || fireRate <= 0) return;
    // Counted from now, not from the time the shot was due, so a long frame never leads to a burst
    // of catch-up shots. At rate 3 the next bullet comes 1/3 s later; a rate changed meanwhile
    // counts from the next shot on.
    shootBasicDelay = now + 1.0 / fireRate;
    GameObject* from = shootPoint ? shootPoint.get() : gameObject;
    GameObject* shot = engine().Instantiate(bullet, from->transform.position(), from->transform.rotationZ());
    const PlayerController& ship = *playerController;
    const int n = engine().random.Range(0, 100);
    // The upgrade's rate and the ship's own add up, and the strict comparison means a sum of 0
    // never wins the draw.
    if (shot && ship.playerUpgrade.explosiveBulletRateUpgrade + ship.explosiveBulletRate > float(n)) {
        if (auto* b = shot->GetComponent<bulletBehaviour>()) {
            b->doExplosion = true;
            b->explosionRadiusUpgrade = explosiveRadius;
        }
    }
    gameplay::PlaySound(Sound::BasicShot);
}

void ShootBullet::MissileStep(double now) {
    const PlayerController& ship = *playerController;
    if (!ship.playerUpgrade.missileUnlocked || !bulletMissile) return;
    if (!Time::Reached(now, shootMissileDelay) || missileFireRate <= 0) return;
    shootMissileDelay = now + 1.0 / missileFireRate;
    // Position from the muzzle, rotation from the gun itself.
    GameObject* from = shootPoint ? shootPoint.get() : gameObject;
    GameObject* shot = engine().Instantiate(bulletMissile, from->transform.position(), transform().rotationZ());
    if (shot && ship.playerUpgrade.explosiveMissileUnlocked) {
        if (auto* m = shot->GetComponent<PlayerHoming>()) {
            m->doExplosion = true;
            m->explosionRadiusUpgrade = explosiveRadius;
        }
    }
    gameplay::PlaySound(Sound::MissileLaunch);
}

}  // namespace af
