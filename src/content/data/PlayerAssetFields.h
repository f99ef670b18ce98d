#pragma once
// Field readers shared by the ship's data files (skins.json, powerups.json) beyond what AssetFields
// reads itself: colours written as [r, g, b, a] and sprite names, which must name a generated sprite.
#include <string>
#include <vector>

#include "content/data/JsonAsset.h"
#include "platform/math/Vector.h"

namespace af {

// Four numbers from 0 to 1.
Color ReadColor(const AssetFields& fields, const std::string& key);
// A text that names one of the game's sprites.
std::string ReadSpriteName(const AssetFields& fields, const std::string& key);
// A list of such names, with a count in [minCount, maxCount].
std::vector<std::string> ReadSpriteNames(const AssetFields& fields, const std::string& key, size_t minCount,
                                         size_t maxCount);

}  // namespace af
