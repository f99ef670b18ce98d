/*
 * Offsets start from the rest point each frame, not the last position, so they cannot add up;
 * afterwards the camera is recentred.
 */
#include "run/CameraShake.h"

#include "platform/core/Engine.h"

namespace af {

void CameraShake::Update() {
    if (shakeTime > 0) {
        Vector2 offset = engine().random.InsideUnitCircle() * shakeAmount;
        transform().localPosition = {offset.x, offset.y, kRestDepth};
        shakeTime -= engine().time.deltaTime;
    } else {
        transform().localPosition = {0, 0, kRestDepth};
        shakeTime = 0;
    }
}

}  // namespace af
