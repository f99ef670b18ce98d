#pragma once
// The four galaxy map templates of the level map: a galaxy backdrop, the map's name, and twenty planets
// laid along a winding path, with a dotted trail from each planet to the next so the order reads at a
// glance. The root carries the GalaxyScript and the canvas group the new-map reveal fades.
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"

namespace af {

inline constexpr int kGalaxyMapCount = 4;
inline constexpr int kPlanetsPerGalaxy = 20;

// Planet centres of a map, in canvas units from the screen's centre, first stage first.
std::vector<Vector2> GalaxyPath(int mapId);
// One template per map id, 0 to 3.
std::vector<PrefabRef> BuildGalaxyMapTemplates();

}  // namespace af
