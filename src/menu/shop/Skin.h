#pragma once
// A skin of the shop catalogue: a ship look that comes free with progress. prefsId is the skin's
// number, its index in the ship's skin list, and what "ACTIVE_SKIN" holds while it is in use.
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace af {

struct PlayerSkinSO;
class SkinPanelScript;

namespace shop {

struct Skin {
    std::string name;
    int prefsId = 0;
    const PlayerSkinSO* skinSo = nullptr;
    int unlockedAtLevel = 1;  // checkpoint from which the skin is available

    bool isOwned() const;   // the checkpoint has been reached
    bool isActive() const;  // "ACTIVE_SKIN" names this skin

    // Makes this skin the one in use and marks the clicked panel, every other one as not in use.
    void UseSkin(SkinPanelScript* clickedPanel) const;

    // Every skin panel built, in the order built. Panels of earlier visits read as empty once their
    // scene is gone; the shop drops those when it builds again, so the list does not grow with visits.
    static std::vector<Ref<SkinPanelScript>> shopPanels;
};

}  // namespace shop
}  // namespace af
