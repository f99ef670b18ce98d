/*
 * Keeps each ability's ownership and name in the preferences and carries out its purchase, from
 * coins to label to panel.
 */
#include "menu/shop/Ability.h"

#include "menu/shop/AbilityPanelScript.h"
#include "menu/shop/ShopLinks.h"
#include "platform/settings/PlayerPrefs.h"

namespace af::shop {

std::string NameKey(const std::string& prefsId) { return prefsId + "_NAME"; }

bool Ability::isOwned() const { return PlayerPrefs::GetInt(prefsId, 0) == 1; }

void Ability::set_isOwned(bool owned) const { PlayerPrefs::SetInt(prefsId, owned ? 1 : 0); }

void Ability::ProcessUpgrade(AbilityPanelScript* panel) const {
    SetCoins(Coins() - price);
    ShowCoins();
    set_isOwned(true);
    // The panel is given the value read back from the preferences, so it shows what was stored
    // rather than what was intended.
    if (panel) panel->set_IsOwned(isOwned());
}

void Ability::UptateAbilityPrefsNameSoInefficientButOkay() const { PlayerPrefs::SetString(NameKey(prefsId), name); }

}  // namespace af::shop
