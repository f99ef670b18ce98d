#include "menu/shop/Upgrade.h"

#include <cmath>

#include "menu/shop/ShopLinks.h"
#include "menu/shop/UpgradePanelScript.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/ApplicationManager.h"

namespace af::shop {

namespace {

int ResetLevel() {
    const ApplicationManager* record = ApplicationManager::GetInstance();
    return record ? record->levelReset : 10;
}

}  // namespace

std::string LevelKey(const std::string& prefsId) { return prefsId + "_LEVEL"; }

float PriceGrowth(int level, float rate, int resetLevel) {
    if (level == 0 || rate == 0 || resetLevel == 0) return -1;
    // A negative level or reset would never meet the end of the recursion; the catalogue's checks keep
    // both out, and this keeps a hand-made record from hanging the shop.
    if (level < 0 || resetLevel < 0) return -1;
    if (level <= resetLevel) return std::pow(1 + rate, float(level));
    return std::pow(1 + rate, float(resetLevel)) + PriceGrowth(level - resetLevel, rate, resetLevel);
}

int Upgrade::currentLevel() const { return PlayerPrefs::GetInt(LevelKey(prefsId), 1); }

void Upgrade::set_currentLevel(int level) const { PlayerPrefs::SetInt(LevelKey(prefsId), level); }

float Upgrade::StatValueAt(int level) const {
    return level == 1 ? baseStatValue : baseStatValue * statValueMultiplier * float(level - 1);
}

float Upgrade::StoredStatAt(int level) const { return baseStatValue * statValueMultiplier * float(level); }

float Upgrade::currentLevelStatValue() const { return StatValueAt(currentLevel()); }

void Upgrade::set_currentLevelStatValue(float) const {
    // The store keeps the figure of the level the upgrade has just reached, one step past what the
    // panel calls NOW; the ship flies with the stored figure.
    PlayerPrefs::SetFloat(prefsId, StoredStatAt(currentLevel()));
}

float Upgrade::nextLevelStatValue() const { return StoredStatAt(currentLevel()); }

int Upgrade::PriceAt(int level) const {
    // Single precision, truncated toward zero, as the stored prices have always been worked out.
    const float price = PriceGrowth(level, baseMultiplier, ResetLevel()) * float(basePrice);
    return static_cast<int>(price);
}

int Upgrade::currentPrice() const { return PriceAt(currentLevel()); }

void Upgrade::ProcessUpgrade(UpgradePanelScript* panel) const {
    const int level = currentLevel();
    SetCoins(Coins() - PriceAt(level));
    ShowCoins();
    set_currentLevel(level + 1);
    set_currentLevelStatValue(0);
    if (!panel) return;
    // CurrentLevel goes last but one: at the maximum it blanks the NEXT figure set just before.
    panel->set_NextLevelValue(StoredStatAt(level + 1));
    panel->set_ItemPrice(PriceAt(level + 1));
    panel->set_CurrentLevel(level + 1);
    panel->set_CurrentLevelValue(StatValueAt(level + 1));
}

}  // namespace af::shop
