/*
 * Runs one ability's panel: it shows price and ownership, and buys when the shop's buy notice
 * names it. The notice greys the button, the purchase runs through ONProcessUpgrade, and the
 * shop's follow-up event makes the button pressable again if the balance covers the price.
 */
#include "menu/shop/AbilityPanelScript.h"

#include "menu/shop/ShopLinks.h"
#include "run/GameplayLinks.h"
#include "menu/shop/ShopManager.h"
#include "platform/math/NumberFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace af {

namespace {

void SetPressable(const Ref<Button>& button, bool pressable) {
    if (Button* b = button.get()) b->interactable = pressable;
}

std::string LabelText(const Ref<Text>& label) {
    const Text* t = label.get();
    return t ? t->text : std::string();
}

}  // namespace

std::string AbilityPanelScript::Name() const { return LabelText(name); }
void AbilityPanelScript::set_Name(const std::string& text) { gameplay::SetText(name, text); }
std::string AbilityPanelScript::Description() const { return LabelText(description); }
void AbilityPanelScript::set_Description(const std::string& text) { gameplay::SetText(description, text); }

void AbilityPanelScript::set_Icon(const Sprite* sprite) {
    if (Image* i = icon.get(); i && sprite) i->sprite = sprite;
}

void AbilityPanelScript::set_Price(int price) {
    priceInt = price;
    // This only switches the button off; switching it on is left to OnTransactionSucceeded, so a
    // lower price alone does not revive it.
    if (shop::Coins() < price) SetPressable(buyButton, false);
    gameplay::SetText(buyButtonText, FormatN0(price));
}

void AbilityPanelScript::set_IsOwned(bool owned) {
    isOwned = owned;
    ShowOwnership();
}

void AbilityPanelScript::ShowOwnership() {
    gameplay::SetShown(buyButtonGO, !isOwned);
    gameplay::SetShown(useButtonGO, isOwned);
}

void AbilityPanelScript::ProcessUpgrade(AbilityPanelScript* panel) {
    if (ONProcessUpgrade.subscriberCount() > 0) ONProcessUpgrade.Raise(panel);
}

void AbilityPanelScript::LoadCurrentState() {
    // The call below never greys the button, so that happens here. With 100 coins and a price of
    // 150 it goes off and stays off; with 150 coins it ends up pressable.
    if (shop::Coins() < priceInt) SetPressable(buyButton, false);
    OnTransactionSucceeded();
}

void AbilityPanelScript::OnBuyButtonClicked(ShopType type, std::string id) {
    // Done before the check of type and id, so a notice meant for another panel greys this one too
    // until the follow-up event.
    SetPressable(buyButton, false);
    if (type != ShopType::Ability || id != prefsId) return;
    if (shop::Coins() >= priceInt) ProcessUpgrade(this);
    // Asked for even when the balance was too small, because the panels greyed by the notice
    // depend on it to become pressable again.
    if (ShopManager* s = ShopManager::instance.get()) s->TransactionSucceeded();
}

void AbilityPanelScript::OnTransactionSucceeded() {
    if (shop::Coins() >= priceInt) SetPressable(buyButton, true);
    ShowOwnership();
}

void AbilityPanelScript::Start() {
    ShopManager* s = ShopManager::instance.get();
    if (!s) return;
    s->ONBuyButtonClicked.Subscribe(this, &AbilityPanelScript::OnBuyButtonClicked);
    s->ONTransactionSucceeded.Subscribe(this, &AbilityPanelScript::OnTransactionSucceeded);
    // A panel first shown after purchases elsewhere (its tab was closed) catches up with the balance.
    LoadCurrentState();
}

void AbilityPanelScript::OnDestroy() {
    ShopManager* s = ShopManager::instance.get();
    // The events are members of the shop, so once it is gone there is nothing left to unsubscribe
    // from.
    if (!s) return;
    s->ONBuyButtonClicked.Unsubscribe(this, &AbilityPanelScript::OnBuyButtonClicked);
    s->ONTransactionSucceeded.Unsubscribe(this, &AbilityPanelScript::OnTransactionSucceeded);
}

}  // namespace af
