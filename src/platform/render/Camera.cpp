/*
 * Converts between world units and target pixels for a view whose height is always twice
 * orthographicSize, so a wider target shows more of the world instead of stretching it. The screen
 * versions pass the current Screen size to the target versions, which hold the arithmetic. Awake
 * and OnDestroy keep the camera in the RenderWorld list that main() searches.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/render/DrawList.h"

namespace af {

void Camera::Awake() { RegisterIn(&RenderWorld::cameras, this, slot_); }
void Camera::OnDestroy() { UnregisterFrom(&RenderWorld::cameras, this, slot_); }

Camera* Camera::main() {
    Engine* engine = Engine::CurrentOrNull();
    RenderWorld* world = engine ? RenderWorld::Find(*engine) : nullptr;
    if (!world) return nullptr;
    for (Camera* c : world->cameras.items())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::pixelsPerUnit() const {
    return static_cast<float>(Screen::height()) / (2 * std::max(orthographicSize, 1e-4f));
}

Vector2 Camera::WorldToTarget(Vector2 world, float targetWidth, float targetHeight) const {
    // The floor of 1e-4 keeps a zero or negative size from dividing by zero or mirroring the view.
    // With size 12, a target 480 pixels high gives 480 / 24 = 20 pixels per unit.
    const float ppu = targetHeight / (2 * std::max(orthographicSize, 1e-4f));
    const Vector3 centre = transform().position();
    return {targetWidth * 0.5f + (world.x - centre.x) * ppu, targetHeight * 0.5f - (world.y - centre.y) * ppu};
}

Vector2 Camera::TargetToWorld(Vector2 pixel, float targetWidth, float targetHeight) const {
    const float ppu = targetHeight / (2 * std::max(orthographicSize, 1e-4f));
    const Vector3 centre = transform().position();
    return {centre.x + (pixel.x - targetWidth * 0.5f) / ppu, centre.y - (pixel.y - targetHeight * 0.5f) / ppu};
}

Vector2 Camera::WorldToScreen(Vector3 world) const {
    return WorldToTarget(world.xy(), float(Screen::width()), float(Screen::height()));
}

Vector3 Camera::ScreenToWorld(Vector2 screen) const {
    return TargetToWorld(screen, float(Screen::width()), float(Screen::height()));
}

}  // namespace af
