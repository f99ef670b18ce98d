#pragma once
// A floating marker that rises a little each frame and vanishes after 1.5 s.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace af {

class MoneyDrop : public Component {
public:
    void Start() override;
    void Update() override;

private:
    Vector3 yVelocity;  // the smoothing velocity, kept between frames
};

}  // namespace af
