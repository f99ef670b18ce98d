#pragma once
// The ship on show on the main menu: it wears the skin the shop has in use, so a player who picked
// another look sees that look on the menu too, and again as soon as the menu comes back from the shop.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class Image;
class SkinPanelPreview;

class ShipShowcase : public Component {
public:
    Ref<SkinPanelPreview> preview;  // the body and turret pictures, dressed as a skin panel's are
    Ref<Image> glow;                // the soft light behind the ship, in the skin's colour
    float glowAlpha = 0.35f;

    void Start() override { Dress(); }
    // Puts on the skin stored under "ACTIVE_SKIN" (the first one when it names none of the catalogue).
    void Dress();
};

}  // namespace af
