#pragma once
// The enemy object templates of the gameplay scene: entries 0 to 4 the wave kinds, entry 5 the
// mini-boss. Each is a drawn shell (sprite on its first child, as the hit flash and the death colour
// expect), a box trigger, a 2D rigid body and the tag "Enemy", with its data asset attached.
#include <vector>

#include "content/data/EnemyAssets.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace af {

// Carries an enemy's data asset on the template, so every clone knows its kind.
class EnemyAsset : public Component {
public:
    EnemyAssetRef enemySO;
};

// Sorting order of enemy sprites: above the backdrop and pickups, below the ship.
inline constexpr int kEnemySortingOrder = 10;

// One template per asset, in the assets' order; needs exactly kEnemyAssetCount assets.
std::vector<PrefabRef> BuildEnemyPrefabs(const std::vector<EnemyAssetRef>& assets);

}  // namespace af
