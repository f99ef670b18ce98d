#pragma once
// The burst an enemy leaves when it dies: white-hot sparks that the enemy recolours from its own tint,
// over a cloud of debris in the kind's colour. It removes itself once its particles are spent.
#include <string>

#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"

namespace af {

inline constexpr float kDeathEffectSeconds = 1.2f;

PrefabRef BuildEnemyDeathEffect(const std::string& kindName, Color debris);

}  // namespace af
