#pragma once
// On every power-up object: its data asset and, copied from it when the object is created, the values
// the ship's pickup reads. The object also carries a box trigger, a child named "PowerUpEffect" with a
// particle effect, and one or more children with sprites.
#include "platform/core/Component.h"
#include "player/PowerUpSO.h"

namespace af {

class PowerUpEffect : public Component {
public:
    PowerUpSORef powerUpSO;
    float typeNumber = -1;
    float speed = 0;
    float fireRate = 0;
    float damageBoost = 0;
    float shipUpgrade = 0;

    void Awake() override;
};

}  // namespace af
