#pragma once
// Draws a sprite at its object's transform in the world layer.
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace af {

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::white();  // tint, alpha included
    int sortingOrder = 0;          // higher draws later (on top)
    BlendMode blend = BlendMode::Alpha;
    // World size to draw at; zero means the sprite's own size (pixels / pixels per unit). Lasers stretch.
    Vector2 size;
    bool flipX = false, flipY = false;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace af
