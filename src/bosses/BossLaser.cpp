/*
 * Switches a laser between a harmless guide line and a firing beam and animates whichever is
 * showing. Warn and Fire flip both renderers and the trigger together and restart the clock that
 * Update animates from.
 */
#include "bosses/BossLaser.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace af {
namespace {

constexpr float kTwoPi = 6.2831853f;

}  // namespace

void BossLaser::Awake() { Warn(); }

void BossLaser::Warn() {
    firing_ = false;
    since_ = gameObject ? engine().time.time : 0;
    if (SpriteRenderer* w = warmUp.get()) w->enabled = true;
    if (SpriteRenderer* b = beam.get()) b->enabled = false;
    if (BoxCollider2D* t = trigger.get()) t->enabled = false;
}

void BossLaser::Fire() {
    firing_ = true;
    since_ = engine().time.time;
    if (SpriteRenderer* w = warmUp.get()) w->enabled = false;
    if (SpriteRenderer* b = beam.get()) b->enabled = true;
    if (BoxCollider2D* t = trigger.get()) t->enabled = true;
}

// The warning line pulses faster as the shot nears; the beam flares as it opens, then shimmers.
void BossLaser::Update() {
    const float t = float(engine().time.time - since_);
    if (!firing_) {
        // The phase is 3t + 5t², so the pulse rate is 3 + 10t: 3 a second at first, 13 after one
        // second. Alpha stays between 0.4 and 1.
        if (SpriteRenderer* w = warmUp.get()) w->color.a = 0.4f + 0.3f * (1 + std::sin(kTwoPi * (3 + 5 * t) * t));
        return;
    }
    if (SpriteRenderer* b = beam.get()) {
        const float open = t < 0.12f ? 1.6f - 5 * t : 1 + 0.08f * std::sin(kTwoPi * 11 * t);
        Vector2& size = b->size;
        // The shorter side is taken as the thickness, so the flared width must stay below the
        // beam's length or the other axis is resized.
        if (size.x < size.y)
            size.x = beamWidth * open;
        else
            size.y = beamWidth * open;
    }
}

}  // namespace af
