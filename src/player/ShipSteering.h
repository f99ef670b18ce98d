#pragma once
// Where a ship steers and aims. The gameplay ship and the coin rush ship fly the same way, so both
// hold one of these and call it every frame they are in control: Move from the movement stick plus
// the keyboard axes, Aim from the aiming stick, and the sticks' panel fading. Any new way of steering
// or aiming (a mouse, a gamepad, keys) belongs here, so both ships pick it up at once.
#include "platform/core/Transform.h"
#include "platform/ui/Joystick.h"

namespace af {

class ShipSteering {
public:
    // Moves `ship` along the screen axes by the stick and the keyboard axes "Horizontal" and
    // "Vertical", which add up, at `moveSpeed` units per second of scaled frame time (so the ship
    // slows with slow motion and stops while the game is frozen). The root is never turned.
    void Move(Transform& ship, Joystick* moveStick, float moveSpeed);
    // Turns `part` so that its up direction points along the aiming stick; a released stick leaves
    // the last aim.
    void Aim(Transform* part, Joystick* aimStick);

    // The aim rotation about z, in degrees, for a stick pushed to (h, v): up along the stick.
    static float AimDegrees(float h, float v);
    // Fades a stick's panel by how far it is pushed: full while released, fainter toward the rim.
    static void FadeStick(Joystick& stick, float h, float v);
};

}  // namespace af
