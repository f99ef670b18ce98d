#pragma once
// The pickups: the five power-ups of assets/data/powerups.json (the run's drop list, in file order),
// the coin, and the money-drop marker that floats up from where coins were earned.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"
#include "player/PowerUpSO.h"

namespace af {

inline constexpr const char* kPowerUpAssetFile = "powerups.json";
// Dying enemies drop one of the first five entries of the drop list, so the file must fill them.
inline constexpr size_t kMinPowerUps = 5;
inline constexpr size_t kMaxPowerUps = 16;

// A power-up's data asset with the look of its template.
struct PowerUpAsset {
    PowerUpSORef so;
    std::string sprite;  // a sprite name of the game
    Color color;         // of the sparkle played on pickup
};

// Read once and kept for the program's life. A bad file raises DataAssetError naming the entry and field.
const std::vector<PowerUpAsset>& PowerUpAssets();
// Reads the assets from a data file now, without the shared copy (tests).
std::vector<PowerUpAsset> LoadPowerUpAssets(const std::string& fileName = kPowerUpAssetFile);

// Sorting order of pickups: above the backdrop, under enemies and the ship.
inline constexpr int kPickupSortingOrder = 8;
// An uncollected power-up leaves after this long, so a long run does not fill the space it has flown
// through with forgotten pickups. Coins stay: the coin rush area lays them out to be collected.
inline constexpr float kPickupLifetime = 40;

// One template per asset, in the assets' order: the run's drop list.
std::vector<PrefabRef> BuildPowerUpPrefabs(const std::vector<PowerUpAsset>& assets);
PrefabRef BuildCoinPrefab(int coinValue = 1);
PrefabRef BuildMoneyDropPrefab();

}  // namespace af
