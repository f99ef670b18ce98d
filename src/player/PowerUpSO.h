#pragma once
// The data asset of one kind of power-up. Only typeNumber drives behaviour: the strengths and durations
// of the boosts are fixed in the boosts themselves, the other numbers are carried for the data's sake.
#include <memory>
#include <string>

namespace af {

struct PowerUpSO {
    std::string powerUpName;
    float typeNumber = -1;  // 0 speed, 1 gun stage, 2 damage, 3 fire rate, 4 score; anything else does nothing
    float shipUpgrade = 0;
    float damageBoost = 0;
    float fireRate = 0;
    float speed = 0;
};

using PowerUpSORef = std::shared_ptr<const PowerUpSO>;

// The kinds by typeNumber, compared exactly as the pickup compares them.
namespace powerup {
inline constexpr float kSpeed = 0;
inline constexpr float kShipUpgrade = 1;
inline constexpr float kDamage = 2;
inline constexpr float kFireRate = 3;
inline constexpr float kScore = 4;
}  // namespace powerup

}  // namespace af
