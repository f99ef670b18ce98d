#include "player/PowerUpEffect.h"

#include "platform/core/Debug.h"

namespace af {

void PowerUpEffect::Awake() {
    const PowerUpSO* so = powerUpSO.get();
    if (!so) {
        // Without its asset the pickup still plays and vanishes, like a kind that changes nothing.
        Debug::Log("PowerUpEffect: " + gameObject->name + " has no power-up asset; it will have no effect");
        return;
    }
    typeNumber = so->typeNumber;
    speed = so->speed;
    fireRate = so->fireRate;
    damageBoost = so->damageBoost;
    shipUpgrade = so->shipUpgrade;
}

}  // namespace af
