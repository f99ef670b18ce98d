#pragma once
// Where a ship steers and aims. The gameplay ship and the coin rush ship fly the same way, so both
// hold one of these and call it every frame they are in control: Move from the movement stick plus
// the movement keys, Aim from whichever aiming input the player used last, and the sticks' panel
// fading. Any new way of steering or aiming belongs here, so both ships pick it up at once.
//
// Aiming inputs: the on-screen aiming stick (a finger, or a gamepad's right stick, which feeds it),
// the mouse (the turret points at the world position under the pointer) and the aim keys (arrows or
// I J K L). The last one used wins: the mouse when it moves, the keys when one goes down, the stick
// when it is pushed or moved. A let-go stick or key leaves the last aim; the mouse keeps pointing at
// the pointer as the ship moves under it.
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"
#include "platform/ui/Joystick.h"

namespace af {

class ShipSteering {
public:
    enum class AimInput { Stick, Mouse, Keys };

    // Moves `ship` along the screen axes by the stick and the movement keys (W A S D), which add up, at
    // `moveSpeed` units per second of scaled frame time (so the ship slows with slow motion and stops
    // while the game is frozen). The root is never turned.
    void Move(Transform& ship, Joystick* moveStick, float moveSpeed);
    // Turns `part` so that its up direction points along the aim of the input used last. Nothing turns
    // while the game is frozen (the pause), so the ship under the pause panel stays as it was.
    void Aim(Transform* part, Joystick* aimStick);
    AimInput aimInput() const { return aimInput_; }

    // The aim rotation about z, in degrees, for a direction (h, v): up along it.
    static float AimDegrees(float h, float v);
    // The keys as directions, x right and y up: W A S D move, the arrows and I J K L aim.
    static Vector2 MoveKeys();
    static Vector2 AimKeys();

    // One stick panel's fade. The rule: full while released; pushed, the alpha falls to
    // m = |1 - (|h| + |v|)|, and once below 0.2 it is put back to 0.2, so at the rim it alternates
    // between m and 0.2 from frame to frame. The panel shows the rule's alpha eased over a few frames
    // (a fade, not a flicker).
    struct StickFade {
        float rule = 1;
        void Follow(float h, float v);
        // The shown alpha one frame of `realSeconds` closer to the rule's.
        float Ease(float shown, float realSeconds) const;
    };
    const StickFade& moveFade() const { return moveFade_; }
    const StickFade& aimFade() const { return aimFade_; }

    // Share of the way to the rule's alpha the panel goes per second of real time.
    static constexpr float kFadeRate = 12;

private:
    void FadePanel(Joystick& stick, StickFade& fade);
    void TakeLatestAimInput(Vector2 stick);

    AimInput aimInput_ = AimInput::Stick;
    Vector2 lastStick_;
    StickFade moveFade_, aimFade_;
};

}  // namespace af
