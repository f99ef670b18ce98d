#pragma once
// Draws a sprite at its object's transform in the world layer.
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderWorld.h"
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

    // The sprite's four world corners (counter-clockwise from bottom-left), after size, pivot, flips
    // aside, rotation and scale; false when there is nothing to draw.
    bool WorldCorners(Vector2 out[4]) const;
    // Registration order, which breaks ties between equal sorting orders.
    uint64_t drawSequence() const { return slot_.sequence; }

private:
    RenderSlot slot_;
};

}  // namespace af
