#pragma once
// Keeps the camera over the ship while the run is in play. While the ship is down or the run is over
// the camera stays where it is, so the ship's glide back is seen from where it fell.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace af {

class FollowPlayer : public Component {
public:
    Ref<GameObject> playerPos;
    Vector3 offset;

    // After every Update, so the camera shows where the ship is this frame rather than the last.
    void LateUpdate() override;
};

}  // namespace af
