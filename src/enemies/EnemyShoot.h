#pragma once
// An enemy's gun: one shot of its bullet template every 2.5 s of game time, from its own position and
// rotation. It holds fire only while the ship is down, so a run that is over keeps its bullets flying.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace af {

class EnemyShoot : public Component {
public:
    // Game time at or after which the next shot leaves. A double like the game clock, so a due time
    // that lands on a frame is not put off a frame by rounding.
    double shootDelay = 1;
    PrefabRef bullet;

    // Shots per second, the same on every enemy: the data asset's fireRate does not pace the guns.
    float fireRate = 0.4f;

    void Update() override;

private:
    bool warnedNoBullet_ = false;
};

}  // namespace af
