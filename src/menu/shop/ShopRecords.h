#pragma once
// The shop catalogue's records, held by the handoff record as scene data. The shop screen adds their
// derived values (levels, prices, ownership) on top of these fields.
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace af {

struct PlayerSkinSO;

struct ShopUpgrade {
    std::string name;
    std::string prefsId;
    std::string description;
    int minimumLevel = 0;
    std::string requiredAbilityPrefsId;
    const Sprite* icon = nullptr;
    float baseStatValue = 1;
    float statValueMultiplier = 1;
    int maxUpgradeLevel = 0;  // 0: no limit
    int basePrice = 100;
    float baseMultiplier = 0.1f;
};

struct ShopAbility {
    std::string name;
    std::string prefsId;
    std::string description;
    const Sprite* icon = nullptr;
    int price = 0;
};

struct ShopSkin {
    std::string name;
    int prefsId = 0;
    const PlayerSkinSO* skinSo = nullptr;
    int unlockedAtLevel = 1;
};

}  // namespace af
