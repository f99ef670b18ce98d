#pragma once
// The panel of one ability: name, description, icon, and either the buy button with the price or,
// once owned, the owned marker. On the shop's bus like the upgrade panels.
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

class AbilityPanelScript : public Component {
public:
    Ref<Text> name;
    Ref<Text> description;
    Ref<Image> icon;
    bool isOwned = false;
    Ref<GameObject> buyButtonGO;  // shown while not owned
    Ref<GameObject> useButtonGO;  // shown instead once owned
    Ref<Button> buyButton;
    Ref<Text> buyButtonText;
    int priceInt = 0;
    std::string prefsId;
    Event<AbilityPanelScript*> ONProcessUpgrade;

    std::string Name() const;
    void set_Name(const std::string& text);
    std::string Description() const;
    void set_Description(const std::string& text);
    void set_Icon(const Sprite* sprite);
    int Price() const { return priceInt; }
    void set_Price(int price);
    bool IsOwned() const { return isOwned; }
    void set_IsOwned(bool owned);

    void ProcessUpgrade(AbilityPanelScript* panel);
    void LoadCurrentState();
    void OnBuyButtonClicked(ShopType type, std::string id);
    void OnTransactionSucceeded();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowOwnership();
};

}  // namespace af
