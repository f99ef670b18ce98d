/*
 * Builds the shop's panels from the handoff record's catalogue and relays purchases between them.
 * Each panel is cloned from a template, filled from its record and wired to its buttons. A buy
 * press travels through BuyButtonClicked to the panels, the named one runs its record's
 * ProcessUpgrade, and TransactionSucceeded then has the panels compare their prices with the new
 * balance. Skins stay off this path: their use button calls the record directly.
 */
#include "menu/shop/ShopManager.h"

#include <algorithm>

#include "menu/shop/AbilityPanelScript.h"
#include "menu/shop/ShopLinks.h"
#include "menu/shop/SkinPanelScript.h"
#include "menu/shop/UpgradePanelScript.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "progress/ApplicationManager.h"

namespace af {

Ref<ShopManager> ShopManager::instance;

namespace {

void ScrollToStart(const Ref<Scrollbar>& bar) {
    if (Scrollbar* b = bar.get()) b->SetValue(0);
}

// Finds the script on a fresh clone. A null result makes the caller skip that record, so one bad
// template does not stop the rest of the shop from being built.
template <class Panel>
Panel* PanelOf(GameObject* clone, const char* what) {
    Panel* panel = clone ? clone->GetComponentInChildren<Panel>(true) : nullptr;
    if (clone && !panel) Debug::Log(std::string("ShopManager: the ") + what + " panel template has no panel script");
    return panel;
}

}  // namespace

void ShopManager::Start() {
    // A shop of an earlier visit reads as empty once its scene is gone.
    if (!instance) instance.Reset(this);
    // Comes before the record check, so the balance is shown even when there is no catalogue.
    shop::ShowCoins();
    const ApplicationManager* record = ApplicationManager::GetInstance();
    if (!record) {
        Debug::Log("ShopManager: no handoff record, so no catalogue; the shop stays empty");
        return;
    }
    // Abilities first: each stores its name, which the upgrade panels built next use for their lock.
    for (const Ability& a : record->abilities) BuildAbilityPanel(a);
    ScrollToStart(abilitiesScrollbar);
    for (const Upgrade& u : record->upgrades) BuildUpgradePanel(u);
    ScrollToStart(upgradesScrollbar);
    // The list belongs to the Skin type, not to this shop, so it can still hold entries from an
    // earlier visit. Those whose panel is gone are dropped before this visit's panels are added,
    // or the list would grow with each visit.
    std::erase_if(Skin::shopPanels, [](const Ref<SkinPanelScript>& p) { return !p; });
    for (const Skin& s : record->skins) BuildSkinPanel(s);
    ScrollToStart(skinsScrollbar);
}

GameObject* ShopManager::Clone(const PrefabRef& panelTemplate, const Ref<GameObject>& parent) {
    return engine().Instantiate(panelTemplate, {0, 0, 0}, 0, parent.get());
}

void ShopManager::BuildAbilityPanel(const Ability& ability) {
    auto* panel = PanelOf<AbilityPanelScript>(Clone(abilityPanelTemplate, abilitiesParent), "ability");
    if (!panel) return;
    ability.UptateAbilityPrefsNameSoInefficientButOkay();
    panel->set_Name(ability.name);
    panel->prefsId = ability.prefsId;
    panel->set_Description(ability.description);
    panel->set_Icon(ability.icon);
    panel->set_Price(ability.price);
    panel->set_IsOwned(ability.isOwned());
    // The listener holds a Ref and its own copy of the id, so a click arriving after the shop is
    // gone does nothing.
    if (Button* buy = panel->buyButton.get())
        buy->AddListener([self = Ref<ShopManager>(this), id = ability.prefsId] {
            if (ShopManager* s = self.get()) s->BuyButtonClicked(ShopType::Ability, id);
        });
    // The records never change while the shop is open, so the panel keeps its own copy to buy with.
    panel->ONProcessUpgrade.SubscribeCallable([record = ability](AbilityPanelScript* p) { record.ProcessUpgrade(p); },
                                              panel);
    // Comes after set_Price because it compares the balance with the price held by the panel.
    panel->LoadCurrentState();
}

void ShopManager::BuildUpgradePanel(const Upgrade& upgrade) {
    auto* panel = PanelOf<UpgradePanelScript>(Clone(upgradePanelTemplate, upgradesParent), "upgrade");
    if (!panel) return;
    panel->set_Name(upgrade.name);
    panel->set_Icon(upgrade.icon);
    panel->prefsId = upgrade.prefsId;
    // Price, level and both stat values are read from the record now, as a snapshot; a purchase
    // has to refresh them through the panel handed to ProcessUpgrade.
    panel->set_ItemPrice(upgrade.currentPrice());
    panel->maximumStatLevel = upgrade.maxUpgradeLevel;
    panel->set_CurrentLevel(upgrade.currentLevel());
    panel->set_CurrentLevelValue(upgrade.currentLevelStatValue());
    panel->set_NextLevelValue(upgrade.nextLevelStatValue());
    panel->set_UnlockedAtLevel(upgrade.minimumLevel);
    panel->set_RequiredAbilityPrefsId(upgrade.requiredAbilityPrefsId);
    if (Button* buy = panel->buyButton.get())
        buy->AddListener([self = Ref<ShopManager>(this), id = upgrade.prefsId] {
            if (ShopManager* s = self.get()) s->BuyButtonClicked(ShopType::Upgrade, id);
        });
    panel->ONProcessUpgrade.SubscribeCallable([record = upgrade](UpgradePanelScript* p) { record.ProcessUpgrade(p); },
                                              panel);
    panel->LoadCurrentState();
}

void ShopManager::BuildSkinPanel(const Skin& skin) {
    auto* panel = PanelOf<SkinPanelScript>(Clone(skinPanelTemplate, skinsParent), "skin");
    if (!panel) return;
    panel->set_Name(skin.name);
    panel->set_UnlockedAtLevel(skin.unlockedAtLevel);
    panel->set_IsOwned(skin.isOwned());
    panel->set_SkinSo(skin.skinSo);
    panel->set_IsActive(skin.isActive());
    // Skins are never bought: the buy button only names the checkpoint.
    if (Button* buy = panel->buyButton.get()) buy->AddListener([] {});
    // The listener keeps a copy of the record and a Ref to the panel, so it depends on neither the
    // catalogue's storage nor the panel's survival.
    if (Button* use = panel->useButton.get())
        use->AddListener([record = skin, p = Ref<SkinPanelScript>(panel)] {
            if (SkinPanelScript* clicked = p.get()) record.UseSkin(clicked);
        });
    Skin::shopPanels.emplace_back(panel);
}

void ShopManager::BuyButtonClicked(ShopType shopType, std::string prefsId) {
    // A count rather than a flag, so a press raised from inside another notice leaves the
    // re-evaluation to the outermost one. For a single press it goes 0 to 1, the named panel's
    // request is parked in transactionWaiting_, and back at 0 the event is raised once. With 300
    // coins and prices of 200 and 150, buying the first leaves 100, and the second panel stays
    // grey.
    ++buyNoticesGoingRound_;
    ONBuyButtonClicked.Raise(shopType, prefsId);
    if (--buyNoticesGoingRound_ > 0 || !transactionWaiting_) return;
    // Cleared before raising: a handler that starts another press would otherwise find the old
    // request still standing and set off an extra round.
    transactionWaiting_ = false;
    ONTransactionSucceeded.Raise();
}

void ShopManager::TransactionSucceeded() {
    if (buyNoticesGoingRound_ > 0) {
        transactionWaiting_ = true;
        return;
    }
    // With no notice going round there is nothing to wait for, so the panels re-evaluate before
    // this call returns.
    ONTransactionSucceeded.Raise();
}

}  // namespace af
