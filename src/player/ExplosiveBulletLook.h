#pragma once
// Dresses a player bullet that the gun made explosive in the explosive bullet's picture, so the player
// can see which shots will burst. Read on the bullet's first frame, after the gun has set it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

class ExplosiveBulletLook : public Component {
public:
    Ref<SpriteRenderer> picture;
    const Sprite* explosiveSprite = nullptr;

    void Start() override;
};

}  // namespace af
