#pragma once
// An orthographic camera looking down the z axis; its object's position (x, y) is the view centre.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/RenderWorld.h"

namespace af {

class Camera : public Component {
public:
    float orthographicSize = 12;  // half the view height in world units
    Color backgroundColor{0.02f, 0.02f, 0.06f, 1};

    // The first enabled camera of the current engine, in creation order (nullptr when none).
    static Camera* main();
    // Screen pixels (y down) <-> world, for the current screen size.
    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector2 screen) const;
    float pixelsPerUnit() const;
    // The same mapping onto any target size (the renderer's scene target is smaller at low quality).
    Vector2 WorldToTarget(Vector2 world, float targetWidth, float targetHeight) const;
    Vector2 TargetToWorld(Vector2 pixel, float targetWidth, float targetHeight) const;

    void Awake() override;
    void OnDestroy() override;

private:
    RenderSlot slot_;
};

}  // namespace af
