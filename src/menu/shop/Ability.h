#pragma once
// An ability of the shop catalogue: a one-off unlock, stored as 1 under prefsId once bought. Some
// upgrades need one first; they name it from prefsId + "_NAME", which the shop writes when it builds.
#include <string>

#include "platform/render/Sprite.h"

namespace af {

class AbilityPanelScript;

namespace shop {

struct Ability {
    std::string name;
    std::string prefsId;  // its key in the store and its identity on the shop's bus
    std::string description;
    const Sprite* icon = nullptr;
    int price = 0;

    bool isOwned() const;  // stored value exactly 1
    void set_isOwned(bool owned) const;

    // Carries out a purchase (the panel has checked the balance) and updates the panel.
    void ProcessUpgrade(AbilityPanelScript* panel) const;
    // Stores the name for the upgrade panels' "BUY ... FIRST!" caption.
    void UptateAbilityPrefsNameSoInefficientButOkay() const;
};

std::string NameKey(const std::string& prefsId);
inline constexpr const char* kUnspecifiedName = "UNSPECIFIED_NAME";

}  // namespace shop
}  // namespace af
