/*
 * Works out ownership and use afresh on each call, from the player's progress and the settings
 * store, so a skin keeps no state that could go stale.
 */
#include "menu/shop/Skin.h"

#include "menu/shop/ShopLinks.h"
#include "menu/shop/SkinPanelScript.h"
#include "platform/core/Debug.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/SaveManager.h"

namespace af::shop {

std::vector<Ref<SkinPanelScript>> Skin::shopPanels;

bool Skin::isOwned() const { return HighestLevelPlayable() >= unlockedAtLevel; }

// With nothing stored yet the default 0 makes skin 0 the active one.
bool Skin::isActive() const { return PlayerPrefs::GetInt(SaveManager::kActiveSkinKey, 0) == prefsId; }

void Skin::UseSkin(SkinPanelScript* clickedPanel) const {
    PlayButtonSound();
    for (const Ref<SkinPanelScript>& ref : shopPanels) {
        SkinPanelScript* panel = ref.get();
        if (!panel) continue;  // a panel of an earlier visit, gone with its scene
        Debug::Log(panel->Name());
        panel->set_IsActive(false);
    }
    // Must follow the loop, which has just cleared this panel too if it is listed.
    if (clickedPanel) clickedPanel->set_IsActive(true);
    PlayerPrefs::SetInt(SaveManager::kActiveSkinKey, prefsId);
}

}  // namespace af::shop
