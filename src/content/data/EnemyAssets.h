#pragma once
// The enemy data assets of assets/data/enemies.json: entries 0 to 4 are the wave kinds, entry 5 the
// mini-boss, in the order the run controller's template list uses them.
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemySO.h"

namespace af {

inline constexpr int kEnemyAssetCount = 6;
inline constexpr const char* kEnemyAssetFile = "enemies.json";

using EnemyAssetRef = std::shared_ptr<const EnemySO>;

// Read once and kept for the program's life, so every reopening of the gameplay scene shares them.
// A bad file raises DataAssetError naming the entry and field.
const std::vector<EnemyAssetRef>& EnemyAssets();
// Reads the assets from a data file now, without the shared copy (tests).
std::vector<EnemyAssetRef> LoadEnemyAssets(const std::string& fileName = kEnemyAssetFile);

}  // namespace af
