#pragma once
// The ship picture on a skin panel: image 0 the body, images 1 to 3 the turret parts, in the skin's
// colour, or all black while the skin is still locked.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class Image;
struct PlayerSkinSO;

class SkinPanelPreview : public Component {
public:
    const PlayerSkinSO* playerSkinSO = nullptr;
    std::vector<Ref<Image>> images;

    void LoadSkinPreview();
    void LoadSkinLockedPreview();
};

}  // namespace af
