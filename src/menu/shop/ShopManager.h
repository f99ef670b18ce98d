#pragma once
// The shop screen's controller: builds one panel per catalogue record of the handoff record on its
// first frame, and carries the shop's bus. A buy press goes to every upgrade and ability panel
// (ONBuyButtonClicked); the one it names buys if the balance covers its price, then every panel
// re-evaluates itself (ONTransactionSucceeded), all within the press.
#include <string>

#include "menu/shop/Ability.h"
#include "menu/shop/ShopType.h"
#include "menu/shop/Skin.h"
#include "menu/shop/Upgrade.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace af {

class Scrollbar;
class Text;

class ShopManager : public Component {
public:
    using Upgrade = shop::Upgrade;
    using Ability = shop::Ability;
    using Skin = shop::Skin;

    Event<ShopType, std::string> ONBuyButtonClicked;
    Event<> ONTransactionSucceeded;

    static Ref<ShopManager> instance;

    Ref<Text> coinsOwnedText;
    Ref<GameObject> upgradesParent;
    Ref<Scrollbar> upgradesScrollbar;
    PrefabRef upgradePanelTemplate;
    Ref<GameObject> abilitiesParent;
    Ref<Scrollbar> abilitiesScrollbar;
    PrefabRef abilityPanelTemplate;
    Ref<GameObject> skinsParent;
    Ref<Scrollbar> skinsScrollbar;
    PrefabRef skinPanelTemplate;

    void Start() override;

    void BuyButtonClicked(ShopType shopType, std::string prefsId);
    // Asked for while a buy notice is still going round, the re-evaluation waits until every panel has
    // had the notice (and greyed its button), so no panel greys itself after being re-evaluated.
    void TransactionSucceeded();

private:
    int buyNoticesGoingRound_ = 0;
    bool transactionWaiting_ = false;
    void BuildAbilityPanel(const Ability& ability);
    void BuildUpgradePanel(const Upgrade& upgrade);
    void BuildSkinPanel(const Skin& skin);
    GameObject* Clone(const PrefabRef& panelTemplate, const Ref<GameObject>& parent);
};

}  // namespace af
