#pragma once
// A periodic shooting sound. Its timing equals the enemy gun's (first at game time 1, then every 2.5 s,
// none while the ship is down), so placed beside such a gun it sounds in step with the shots.
#include "platform/core/Component.h"

namespace af {

class PlayShootSound : public Component {
public:
    double soundDelay = 1;  // game time of the next sound
    float fireRate = 0.4f;  // sounds per second

    void Update() override;
};

}  // namespace af
