#include "menu/shop/UpgradePanelScript.h"

#include "menu/shop/Ability.h"
#include "menu/shop/ShopLinks.h"
#include "run/GameplayLinks.h"
#include "menu/shop/ShopManager.h"
#include "platform/math/NumberFormat.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace af {

namespace {

void SetPressable(const Ref<Button>& button, bool pressable) {
    if (Button* b = button.get()) b->interactable = pressable;
}

}  // namespace

std::string FormatStatValue(float value) { return FormatGeneral(RoundHalfEven(double(value), 2)); }

void UpgradePanelScript::set_Name(const std::string& text) { gameplay::SetText(name, text); }

void UpgradePanelScript::set_Icon(const Sprite* sprite) {
    if (Image* i = icon.get(); i && sprite) i->sprite = sprite;
}

void UpgradePanelScript::set_ItemPrice(int price) {
    itemPriceInt = price;
    gameplay::SetText(itemPrice, FormatN0(price));
}

void UpgradePanelScript::set_CurrentLevel(int level) {
    currentLevelInt = level;
    gameplay::SetText(currentLevel, "LEVEL " + std::to_string(level));
    MaximumTest();
}

bool UpgradePanelScript::AtMaximum() const { return maximumStatLevel != 0 && currentLevelInt >= maximumStatLevel; }

void UpgradePanelScript::MaximumTest() {
    if (!AtMaximum()) return;
    SetPressable(buyButton, false);
    gameplay::SetText(itemPrice, "LVL MAX");
    gameplay::SetText(nextLevelValue, "");
}

void UpgradePanelScript::set_CurrentLevelValue(float value) {
    gameplay::SetText(currentLevelValue, "NOW: " + FormatStatValue(value));
}

void UpgradePanelScript::set_NextLevelValue(float value) {
    gameplay::SetText(nextLevelValue, "NEXT: " + FormatStatValue(value));
}

void UpgradePanelScript::set_UnlockedAtLevel(int level) {
    // Only ever lifts the lock: a required ability, set afterwards, may put it back.
    if (shop::HighestLevelPlayed() >= level) gameplay::SetShown(itemLockedUI, false);
    gameplay::SetText(unlockedAtLevelText, "AT LEVEL " + std::to_string(level));
}

void UpgradePanelScript::set_RequiredAbilityPrefsId(const std::string& key) {
    if (key.empty()) return;
    requriedAbilityPrefsId = key;
    // Any stored value counts as present here (the ship itself counts only 1 as owned).
    if (PlayerPrefs::GetInt(key, 0) != 0) {
        gameplay::SetShown(itemLockedUI, false);
        return;
    }
    gameplay::SetShown(itemLockedUI, true);
    gameplay::SetText(unlockedAtLevelText,
                  "BUY " + PlayerPrefs::GetString(shop::NameKey(key), shop::kUnspecifiedName) + " FIRST!");
}

void UpgradePanelScript::ProcessUpgrade(UpgradePanelScript* panel) {
    if (ONProcessUpgrade.subscriberCount() > 0) ONProcessUpgrade.Raise(panel);
}

void UpgradePanelScript::LoadCurrentState() {
    if (shop::Coins() < itemPriceInt) SetPressable(buyButton, false);
    OnTransactionSucceeded();
}

void UpgradePanelScript::OnBuyButtonClicked(ShopType type, std::string id) {
    SetPressable(buyButton, false);
    if (type != ShopType::Upgrade || id != prefsId) return;
    // Past its maximum an upgrade is not sold, even by a notice that did not come from its own button.
    if (shop::Coins() >= itemPriceInt && !AtMaximum()) ProcessUpgrade(this);
    if (ShopManager* s = ShopManager::instance.get()) s->TransactionSucceeded();
}

void UpgradePanelScript::OnTransactionSucceeded() {
    // With no requirement there is nothing to find, and the lock stays as it is.
    if (!requriedAbilityPrefsId.empty() && PlayerPrefs::GetInt(requriedAbilityPrefsId, 0) != 0)
        gameplay::SetShown(itemLockedUI, false);
    if (shop::Coins() >= itemPriceInt) SetPressable(buyButton, true);
    MaximumTest();
}

void UpgradePanelScript::Start() {
    ShopManager* s = ShopManager::instance.get();
    if (!s) return;
    s->ONBuyButtonClicked.Subscribe(this, &UpgradePanelScript::OnBuyButtonClicked);
    s->ONTransactionSucceeded.Subscribe(this, &UpgradePanelScript::OnTransactionSucceeded);
    // A panel first shown after purchases elsewhere (its tab was closed) catches up with the balance.
    LoadCurrentState();
}

void UpgradePanelScript::OnDestroy() {
    ShopManager* s = ShopManager::instance.get();
    if (!s) return;
    s->ONBuyButtonClicked.Unsubscribe(this, &UpgradePanelScript::OnBuyButtonClicked);
    s->ONTransactionSucceeded.Unsubscribe(this, &UpgradePanelScript::OnTransactionSucceeded);
}

}  // namespace af
