#pragma once
// The object templates of the ship's weapons and their effects: the straight bullet (which shows the
// explosive bullet's picture when the gun's draw makes it explosive), the homing missile, the explosion
// an explosive shot leaves, the hit sparks and the ship's own explosion.
//
// The explosion carries the tag "instakill": whatever it overlaps in its first 0.1 s dies outright (an
// enemy) or loses five times the bullet damage (a boss), and, being no "playerBullet", a boss never
// removes it before it has been seen. The ship's contact handling ignores the tag, so the player's own
// explosions never hurt the ship.
#include "platform/core/Prefab.h"

namespace af {

struct PlayerWeaponPrefabs {
    PrefabRef bullet;
    PrefabRef missile;
    PrefabRef explosion;
    PrefabRef bulletHitEffect;
    PrefabRef deadEffect;  // the ship's explosion at a lost life or gun stage; recoloured by the skin
};

// Sorting orders: shots above the ship's exhaust, effects above everything in the world.
inline constexpr int kPlayerShotSortingOrder = 30;
inline constexpr int kEffectSortingOrder = 40;

// Speeds in units per second. A bullet crosses a 16:9 view in about 0.8 s; a missile is slower, so its
// turns can be followed.
inline constexpr float kPlayerBulletSpeed = 28;
inline constexpr float kMissileSpeed = 13;

// A fresh set: the ship's explosion is recoloured per run by the ship's skin.
PlayerWeaponPrefabs BuildPlayerWeaponPrefabs();

}  // namespace af
