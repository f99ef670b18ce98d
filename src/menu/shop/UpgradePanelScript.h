#pragma once
// The panel of one upgrade: name, icon, level, NOW and NEXT figures, price (or "LVL MAX"), the lock
// overlay with its caption, and the buy button. It takes part in the shop's bus from its first frame
// until it is removed: every buy press greys its button; the pressed panel buys if the balance covers
// the price; then every panel lets its button be pressed again exactly when it can be afforded and
// the level is below a set maximum.
#include <string>

#include "menu/shop/ShopType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace af {

class Button;
class Image;
class Text;

class UpgradePanelScript : public Component {
public:
    std::string prefsId;
    Event<UpgradePanelScript*> ONProcessUpgrade;
    Ref<Text> name;
    Ref<Text> currentLevel;
    Ref<Image> icon;
    Ref<Text> currentLevelValue;
    Ref<Text> nextLevelValue;
    Ref<Text> itemPrice;
    Ref<GameObject> itemLockedUI;  // shown in the template; covers the panel and its buy button
    Ref<Text> unlockedAtLevelText;
    std::string requriedAbilityPrefsId;
    Ref<Button> buyButton;
    int itemPriceInt = 0;
    int maximumStatLevel = 0;  // 0: no maximum
    int currentLevelInt = 0;

    void set_Name(const std::string& text);
    void set_CurrentLevel(int level);
    void set_Icon(const Sprite* sprite);
    void set_CurrentLevelValue(float value);
    void set_NextLevelValue(float value);
    void set_ItemPrice(int price);
    int ItemPrice() const { return itemPriceInt; }
    void set_UnlockedAtLevel(int level);
    void set_RequiredAbilityPrefsId(const std::string& key);
    void set_MaximumStatLevel(int level) { maximumStatLevel = level; }
    int MaximumStatLevel() const { return maximumStatLevel; }

    void ProcessUpgrade(UpgradePanelScript* panel);
    void LoadCurrentState();
    void OnBuyButtonClicked(ShopType type, std::string id);
    void OnTransactionSucceeded();

    void Start() override;
    void OnDestroy() override;

private:
    bool AtMaximum() const;
    void MaximumTest();
};

// A stat figure as the panels print it: rounded to two places (halves to even), no trailing zeros.
std::string FormatStatValue(float value);

}  // namespace af
