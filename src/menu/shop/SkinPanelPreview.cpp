/*
 * Dresses a panel's images from a skin record, or blackens them; empty references are skipped, and
 * an image with no matching turret picture keeps its sprite but still takes the colour.
 */
#include "menu/shop/SkinPanelPreview.h"

#include "platform/core/Debug.h"
#include "platform/ui/Image.h"
#include "player/PlayerSkinSO.h"

namespace af {

void SkinPanelPreview::LoadSkinPreview() {
    const PlayerSkinSO* skin = playerSkinSO;
    if (!skin) {
        Debug::Log("SkinPanelPreview: no skin to show");
        return;
    }
    if (!images.empty())
        if (Image* body = images[0].get()) body->sprite = skin->shipBodySR;
    // Turret picture 0 is never shown, as on the ship itself.
    for (size_t i = 1; i < images.size() && i <= 3; ++i)
        if (Image* part = images[i].get(); part && i < skin->turretSR.size()) part->sprite = skin->turretSR[i];
    for (const Ref<Image>& ref : images)
        if (Image* image = ref.get()) image->color = skin->color;
}

// Only the colour changes, so this needs no skin record and can run before playerSkinSO is set.
void SkinPanelPreview::LoadSkinLockedPreview() {
    for (const Ref<Image>& ref : images)
        if (Image* image = ref.get()) image->color = {0, 0, 0, 1};
}

}  // namespace af
