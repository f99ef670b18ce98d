/*
 * Finds the skin in use in the handoff record's catalogue and puts it on the preview pictures and
 * the glow. Nothing is cached between calls, so calling Dress again picks up a changed choice.
 */
#include "menu/ShipShowcase.h"

#include "menu/shop/Skin.h"
#include "menu/shop/SkinPanelPreview.h"
#include "platform/core/Debug.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "player/PlayerSkinSO.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"

namespace af {

namespace {

// The catalogue's skin whose number is stored, or its first one: the same fallback the ship makes.
const PlayerSkinSO* SkinInUse(const std::vector<shop::Skin>& skins) {
    const int stored = PlayerPrefs::GetInt(SaveManager::kActiveSkinKey, 0);
    // An entry with a matching number but no skin object is passed over. The result can be null,
    // which Dress treats like a missing catalogue.
    for (const shop::Skin& s : skins)
        if (s.prefsId == stored && s.skinSo) return s.skinSo;
    return skins.empty() ? nullptr : skins.front().skinSo;
}

}  // namespace

void ShipShowcase::Dress() {
    const ApplicationManager* record = ApplicationManager::GetInstance();
    const PlayerSkinSO* skin = record ? SkinInUse(record->skins) : nullptr;
    SkinPanelPreview* pictures = preview.get();
    if (!skin || !pictures) {
        Debug::Log("ShipShowcase: no skin catalogue; the menu's ship keeps the look it was built with");
        return;
    }
    pictures->playerSkinSO = skin;
    pictures->LoadSkinPreview();
    // The skin's own alpha is ignored, so the glow keeps its strength across skins.
    if (Image* light = glow.get()) light->color = {skin->color.r, skin->color.g, skin->color.b, glowAlpha};
}

}  // namespace af
