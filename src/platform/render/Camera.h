#pragma once
// An orthographic camera looking down the z axis; its object's position (x, y) is the view centre.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class Camera : public Component {
public:
    float orthographicSize = 12;  // half the view height in world units
    Color backgroundColor{0.02f, 0.02f, 0.06f, 1};

    // The first enabled camera of the open scene.
    static Camera* main();
    // Screen pixels <-> world, for the current screen size.
    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector2 screen) const;
    float pixelsPerUnit() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace af
