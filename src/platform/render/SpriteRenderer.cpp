/*
 * Keeps a sprite component listed in the render world from Awake to OnDestroy, through one slot,
 * and works out the quad it covers. The quad is sized, scaled and flipped about the pivot first,
 * then rotated and moved into place.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace af {

void SpriteRenderer::Awake() { RegisterIn(&RenderWorld::sprites, this, slot_); }
void SpriteRenderer::OnDestroy() { UnregisterFrom(&RenderWorld::sprites, this, slot_); }

bool SpriteRenderer::WorldCorners(Vector2 out[4]) const {
    if (!sprite) return false;
    const Vector2 own = sprite->worldSize();
    // One nonzero side makes `size` count whole: {3, 0} has no height, so nothing is drawn.
    const Vector2 drawn = (size.x != 0 || size.y != 0) ? size : own;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const float w = drawn.x * scale.x, h = drawn.y * scale.y;
    if (w == 0 || h == 0) return false;
    // With w = 2 and pivotX = 0.25, left is -0.5 and right 1.5; flipX turns them into 0.5 and
    // -1.5.
    const float left = -sprite->pivotX * w, right = left + w;
    const float bottom = -sprite->pivotY * h, top = bottom + h;
    // Flips mirror the picture about the pivot: the corners trade sides, the picture coordinates stay.
    const float x0 = flipX ? -left : left, x1 = flipX ? -right : right;
    const float y0 = flipY ? -bottom : bottom, y1 = flipY ? -top : top;
    const Vector2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float radians = t.rotationZ() * 0.017453292519943295f;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vector3 p = t.position();
    for (int i = 0; i < 4; ++i)
        out[i] = {p.x + local[i].x * c - local[i].y * s, p.y + local[i].x * s + local[i].y * c};
    return true;
}

}  // namespace af
