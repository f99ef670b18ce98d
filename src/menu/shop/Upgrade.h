#pragma once
// An upgrade of the shop catalogue: a stat with levels and rising prices. The record itself never
// changes at run time; its level lives in the settings store under prefsId + "_LEVEL" and its stat,
// the figure the ship reads, under prefsId.
#include <string>

#include "platform/render/Sprite.h"

namespace af {

class UpgradePanelScript;

namespace shop {

struct Upgrade {
    std::string name;
    std::string prefsId;  // the upgrade's key in the store and its identity on the shop's bus
    std::string description;
    int minimumLevel = 1;  // stage to have reached before the panel's lock lifts
    std::string requiredAbilityPrefsId;  // ability to own first; empty for none
    const Sprite* icon = nullptr;
    float baseStatValue = 1;
    float statValueMultiplier = 1;
    int maxUpgradeLevel = 0;  // 0: no limit
    int basePrice = 100;
    float baseMultiplier = 0.1f;  // growth rate of the price per level

    int currentLevel() const;  // stored, default 1
    void set_currentLevel(int level) const;
    float currentLevelStatValue() const;
    // Stores the stat for the current level; the value given is not used (see the .cpp).
    void set_currentLevelStatValue(float ignored) const;
    float nextLevelStatValue() const;
    int currentPrice() const;

    // The same figures at any level.
    float StatValueAt(int level) const;  // what the panel's NOW shows at that level
    float StoredStatAt(int level) const;  // base x multiplier x level
    int PriceAt(int level) const;

    // Carries out a purchase (the panel has checked the balance) and updates the panel.
    void ProcessUpgrade(UpgradePanelScript* panel) const;
};

// The price growth: (1 + m)^L up to level r, then (1 + m)^r added again for each full block of r
// levels with the growth starting over; -1 when L, m or r is 0 (a catalogue never holds such data).
float PriceGrowth(int level, float rate, int resetLevel);

std::string LevelKey(const std::string& prefsId);

}  // namespace shop
}  // namespace af
