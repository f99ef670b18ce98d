#pragma once
// Removes its object a while after it appears. On an explosion with a box trigger, the trigger is
// switched off after its first 0.1 s, so the explosion hurts only what it overlaps as it appears.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"

namespace af {

class SelfDestroy : public Component {
public:
    Ref<BoxCollider2D> boxCollider;  // optional
    float timeDestroy = 1;           // seconds

    void Start() override;

private:
    Routine SwitchColliderOff();
};

}  // namespace af
