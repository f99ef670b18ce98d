#pragma once
// The enemies' shots. An enemy gun fires a volley: one object holding a ring of straight bullets
// (tag "enemyBullet"), which it sets free at once, each flying out along its own right axis, so the
// fixed-facing enemies still threaten every side. The homing bullet is the bosses' steering shot.
#include <string>

#include "platform/core/Prefab.h"

namespace af {

struct VolleyShape {
    int bullets = 6;            // spread evenly around the full circle
    float firstAngle = 0;       // degrees, of the first bullet relative to the gun's rotation
    float bulletSpeed = 6;      // units per second; a little slower than the ship, so a volley can be outrun
    float muzzle = 0.6f;        // bullets leave from this far out from the gun, at the hull's edge
};

inline constexpr float kEnemyBulletHitBox = 0.26f;     // world units, square
inline constexpr float kHomingBulletSpeed = 7;
// The homing bullet steers for this long and then burns out; nothing else ends a missed one.
inline constexpr float kHomingBulletLifetime = 6;
inline constexpr int kEnemyBulletSortingOrder = 30;

PrefabRef BuildEnemyVolley(const std::string& name, const VolleyShape& shape);
PrefabRef BuildHomingBullet();

}  // namespace af
