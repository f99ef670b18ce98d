#pragma once
// A boss laser's two looks and its bite: while it warns (its first second on screen) it shows a thin
// pulsing guide line and cannot hurt; once it fires it shows the glowing beam and its trigger is on.
// The trigger carries the enemy-bullet tag, so the ship takes a hit by its own contact rules and the
// autopilot reads the firing beam as a box to keep out of. The boss patterns call Warn when they show
// a laser and Fire when it fires.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

class BossLaser : public Component {
public:
    Ref<SpriteRenderer> warmUp;
    Ref<SpriteRenderer> beam;
    Ref<BoxCollider2D> trigger;
    float beamWidth = 1;  // the beam's thickness across its length, in world units

    void Awake() override;
    void Update() override;

    void Warn();
    void Fire();
    bool firing() const { return firing_; }
    bool warning() const { return !firing_ && gameObject->activeInHierarchy(); }

private:
    bool firing_ = false;
    double since_ = 0;
};

}  // namespace af
