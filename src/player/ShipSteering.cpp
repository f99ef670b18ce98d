#include "player/ShipSteering.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/CanvasGroup.h"

namespace af {

namespace {

CanvasGroup* PanelGroup(const Joystick& stick) {
    for (GameObject* o = stick.gameObject; o; o = o->parent())
        if (auto* group = o->GetComponent<CanvasGroup>()) return group;
    return nullptr;
}

}  // namespace

void ShipSteering::FadeStick(Joystick& stick, float h, float v) {
    CanvasGroup* group = PanelGroup(stick);
    if (!group) return;
    if (h == 0 && v == 0) group->alpha = 1;
    // Pushed further, the stick fades; pushed to the rim along an axis the fade flickers between
    // nothing and a faint 0.2, which is how the stick has always looked under a thumb.
    const float m = std::fabs(1 - (std::fabs(h) + std::fabs(v)));
    if (group->alpha < 0.2f)
        group->alpha = 0.2f;
    else if (group->alpha > m)
        group->alpha = m;
}

void ShipSteering::Move(Transform& ship, Joystick* moveStick, float moveSpeed) {
    const float dt = ship.gameObject->engine().time.deltaTime;
    Vector3 p = ship.position();
    if (moveStick) {
        const float h = moveStick->Horizontal(), v = moveStick->Vertical();
        FadeStick(*moveStick, h, v);
        p += Vector3{h, v, 0} * (moveSpeed * dt);
    }
    // The keyboard adds to the stick: up first, then right.
    p.y += Input::GetAxis("Vertical") * moveSpeed * dt;
    p.x += Input::GetAxis("Horizontal") * moveSpeed * dt;
    ship.SetPosition(p);
}

float ShipSteering::AimDegrees(float h, float v) { return std::atan2(v, h) * kRad2Deg - 90; }

void ShipSteering::Aim(Transform* part, Joystick* aimStick) {
    if (!aimStick) return;
    const float h = aimStick->Horizontal(), v = aimStick->Vertical();
    FadeStick(*aimStick, h, v);
    // A released stick leaves the last aim.
    if (h == 0 && v == 0) return;
    if (part) part->SetRotationZ(AimDegrees(h, v));
}

}  // namespace af
