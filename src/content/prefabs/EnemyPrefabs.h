#pragma once
// The enemy object templates of the gameplay scene: entries 0 to 4 the wave kinds, entry 5 the
// mini-boss. Each is a drawn shell (sprite on its first child, as the hit flash and the death colour
// expect), a box trigger, a 2D rigid body and the tag "Enemy", with its stats, movement, health and,
// on the kinds that shoot, a gun with its volley.
#include <vector>

#include "content/data/EnemyAssets.h"
#include "content/data/WaveValues.h"
#include "content/prefabs/EnemyProjectilePrefabs.h"
#include "platform/core/Prefab.h"

namespace af {

// Sorting order of enemy sprites: above the backdrop and pickups, below the ship.
inline constexpr int kEnemySortingOrder = 10;

// What a template sets besides its data asset: the look, the speed and the gun.
struct EnemyTemplate {
    std::string_view sprite;
    Vector2 hitBox;     // world units: the hull inside the sprite's glow margin
    float speed = 3;    // units per second
    bool shoots = false;
    VolleyShape volley;
};

// The values of each kind, in template order (dart, saucer, crab, shard, brute, mini-boss).
const std::vector<EnemyTemplate>& EnemyTemplates();

// One template per asset, in the assets' order; needs exactly kEnemyAssetCount assets. A kind that
// shoots fires, at each step of the ramp, that step's share of its full volley (the full one where
// no run controller says the stage).
std::vector<PrefabRef> BuildEnemyPrefabs(const std::vector<EnemyAssetRef>& assets,
                                         const std::vector<VolleyStep>& volleyRamp = {VolleyStep{}});
// A kind's volley at one step of the ramp.
VolleyShape RampedVolley(const VolleyShape& full, const VolleyStep& step);

}  // namespace af
