#pragma once
// Shakes the camera: while shakeTime lasts, the camera's local position jumps to a random point within
// shakeAmount of its rest point each frame. Other components start a shake by setting shakeTime.
#include "platform/core/Component.h"

namespace af {

class CameraShake : public Component {
public:
    float shakeTime = 1;      // seconds of shake left; a scene opens with one second unless set otherwise
    float shakeAmount = 0.7f; // radius in world units

    // The camera sits this far in front of the world so everything is in view.
    static constexpr float kRestDepth = -100;

    void Update() override;
};

}  // namespace af
