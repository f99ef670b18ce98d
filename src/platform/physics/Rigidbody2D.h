#pragma once
// A moving body. Bodies have no collision response here: every collider is a trigger, so a body only
// carries its velocity and spin, which the physics step integrates into the object's transform.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace af {

class Rigidbody2D : public Component {
public:
    Vector2 velocity;
    float angularVelocity = 0;  // degrees per second
    // Simulated bodies integrate their velocity each physics step; a body can be frozen in place.
    bool simulated = true;

    Vector2 position() const { return transform().position().xy(); }
    void MovePosition(Vector2 p);

    void Awake() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    int physicsIndex_ = -1;
};

}  // namespace af
