#pragma once
// The game's layer collision matrix: which kinds of object never meet, by collision tag.
#include "platform/physics/CollisionLayers.h"

namespace af {

CollisionLayerTable GameCollisionLayers();

}  // namespace af
