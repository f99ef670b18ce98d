/*
 * Turns a skin's state into labels, button states and a preview. Setters act at once on what
 * earlier ones left, so the unlock level has to come before the skin itself, while ownership and
 * use can be set on their own.
 */
#include "menu/shop/SkinPanelScript.h"

#include "menu/shop/ShopLinks.h"
#include "run/GameplayLinks.h"
#include "menu/shop/SkinPanelPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace af {

std::string SkinPanelScript::Name() const {
    const Text* t = name.get();
    return t ? t->text : std::string();
}

void SkinPanelScript::set_Name(const std::string& text) { gameplay::SetText(name, text); }

void SkinPanelScript::set_UnlockedAtLevel(int level) {
    // A checkpoint already passed needs no caption: the skin is simply owned.
    if (level < shop::HighestLevelPlayable()) return;
    if (Button* b = buyButton.get()) b->interactable = false;
    unlockedAtLevelInt = level;
    gameplay::SetText(buyButtonText, "UNLOCKED AT\nLEVEL " + std::to_string(level));
}

void SkinPanelScript::set_IsOwned(bool owned) {
    gameplay::SetShown(buyButtonGO, !owned);
    gameplay::SetShown(useButtonGO, owned);
}

void SkinPanelScript::set_SkinSo(const PlayerSkinSO* skin) {
    SkinPanelPreview* preview = skinPanelPreview.get();
    if (!preview) return;
    // A passed checkpoint was never stored, so the field keeps its default 0 and the skin shows.
    // With progress 5, level 3 leaves 0 and shows the look; level 8 is stored and gives the black
    // one.
    if (shop::HighestLevelPlayable() < unlockedAtLevelInt) {
        preview->LoadSkinLockedPreview();
        return;
    }
    preview->playerSkinSO = skin;
    preview->LoadSkinPreview();
}

// The button of the skin in use is greyed, so it cannot be chosen twice.
void SkinPanelScript::set_IsActive(bool active) {
    gameplay::SetText(useButtonText, active ? "ACTIVE" : "USE");
    if (Button* b = useButton.get()) b->interactable = !active;
}

}  // namespace af
