#pragma once
// The ship's gun, on an object below the ship: while the run is in play it fires a straight bullet at
// the shared fire rate and, once bought, a homing missile at the missile rate. A bullet may come out
// explosive by a draw; a missile is explosive whenever explosive missiles are bought.
//
// damage, fireRate and missileFireRate are shared by every gun and outlive a scene: they belong to the
// program, not to one ship.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace af {

class PlayerController;

class ShootBullet : public Component {
public:
    // Game times of the next bullet and missile. Kept as doubles like the game clock itself, so an
    // interval that lands on a frame is never put off a frame by rounding.
    double shootBasicDelay = 0;
    double shootMissileDelay = 0;

    static float damage;           // of one bullet or missile hit; 0 until a ship sets it
    static float fireRate;         // bullets per second
    static float missileFireRate;  // missiles per second; 0 until a ship sets it

    PrefabRef bullet;         // a straight bullet with bulletBehaviour
    PrefabRef bulletMissile;  // a missile with PlayerHoming; a gun without one never fires missiles
    Ref<GameObject> shootPoint;

    static constexpr float kBaseFireRate = 3;

    void Awake() override;
    void Start() override;
    void Update() override;

    PlayerController* controller() const { return playerController.get(); }

private:
    void BulletStep(double now);
    void MissileStep(double now);

    Vector3 explosiveRadius{1, 1, 1};
    Ref<PlayerController> playerController;
};

}  // namespace af
