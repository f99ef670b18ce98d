/*
 * Turns stick, key and mouse input into a ship's position and a part's rotation. Move sums the
 * stick and key directions into one displacement, while Aim first settles which input was used
 * last and then reads a direction from that one alone. Both also fade the panel of the stick they
 * are given. The last stick position and the input in use carry over between frames, so Aim has to
 * run on frozen frames too.
 */
#include "player/ShipSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"

namespace af {

namespace {

// Climbs from the stick through its parents to the nearest group, so the stick may sit at any
// depth in its panel. Without a group the fade rule still runs but nothing is shown.
CanvasGroup* PanelGroup(const Joystick& stick) {
    for (GameObject* o = stick.gameObject; o; o = o->parent())
        if (auto* group = o->GetComponent<CanvasGroup>()) return group;
    return nullptr;
}

// Opposite keys cancel to 0, and both keys of one side held together still count as 1.
float KeyAxis(KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0;
    if (Input::GetKey(plusA) || Input::GetKey(plusB)) v += 1;
    if (Input::GetKey(minusA) || Input::GetKey(minusB)) v -= 1;
    return v;
}

constexpr KeyCode kAimKeys[] = {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right,
                                KeyCode::I,  KeyCode::K,    KeyCode::J,    KeyCode::L};

// Asks for the press, not the hold, so a key kept down does not take the aim back from a moving
// mouse.
bool AimKeyWentDown() {
    return std::any_of(std::begin(kAimKeys), std::end(kAimKeys), [](KeyCode k) { return Input::GetKeyDown(k); });
}

// A stick counts as used when it moves, so one held still under a resting thumb does not take the aim
// back from the mouse or the keys.
constexpr float kStickMoved = 1e-3f;

}  // namespace

// ---------------------------------------------------------------- keys

Vector2 ShipSteering::MoveKeys() {
    return {KeyAxis(KeyCode::D, KeyCode::None, KeyCode::A, KeyCode::None),
            KeyAxis(KeyCode::W, KeyCode::None, KeyCode::S, KeyCode::None)};
}

Vector2 ShipSteering::AimKeys() {
    return {KeyAxis(KeyCode::Right, KeyCode::L, KeyCode::Left, KeyCode::J),
            KeyAxis(KeyCode::Up, KeyCode::I, KeyCode::Down, KeyCode::K)};
}

// ---------------------------------------------------------------- stick panels

void ShipSteering::StickFade::Follow(float h, float v) {
    // Pushed fully right, (1, 0), m is 0: rule drops from 1 to 0, is lifted to 0.2 on the next
    // frame, then drops to 0 again.
    if (h == 0 && v == 0) rule = 1;
    const float m = std::fabs(1 - (std::fabs(h) + std::fabs(v)));
    if (rule < 0.2f)
        rule = 0.2f;
    else if (rule > m)
        rule = m;
}

float ShipSteering::StickFade::Ease(float shown, float realSeconds) const {
    // The clamp keeps a long frame from overshooting: 0.05 s covers 0.6 of the gap, 0.1 s all of
    // it.
    return shown + (rule - shown) * std::clamp(kFadeRate * realSeconds, 0.f, 1.f);
}

void ShipSteering::FadePanel(Joystick& stick, StickFade& fade) {
    fade.Follow(stick.Horizontal(), stick.Vertical());
    if (CanvasGroup* group = PanelGroup(stick))
        group->alpha = fade.Ease(group->alpha, stick.gameObject->engine().time.unscaledDeltaTime);
}

// ---------------------------------------------------------------- moving

void ShipSteering::Move(Transform& ship, Joystick* moveStick, float moveSpeed) {
    const float dt = ship.gameObject->engine().time.deltaTime;
    Vector3 p = ship.position();
    if (moveStick) {
        FadePanel(*moveStick, moveFade_);
        p += Vector3{moveStick->Horizontal(), moveStick->Vertical(), 0} * (moveSpeed * dt);
    }
    // The keys add to the stick: up first, then right.
    const Vector2 keys = MoveKeys();
    p.y += keys.y * moveSpeed * dt;
    p.x += keys.x * moveSpeed * dt;
    ship.SetPosition(p);
}

// ---------------------------------------------------------------- aiming

float ShipSteering::AimDegrees(float h, float v) { return std::atan2(v, h) * kRad2Deg - 90; }

void ShipSteering::TakeLatestAimInput(Vector2 stick) {
    if (Input::mouseMoved()) aimInput_ = AimInput::Mouse;
    if (AimKeyWentDown()) aimInput_ = AimInput::Keys;
    // Last, so a mouse dragging the on-screen stick aims with the stick.
    if (stick != Vector2{} && (stick - lastStick_).sqrMagnitude() > kStickMoved * kStickMoved)
        aimInput_ = AimInput::Stick;
    lastStick_ = stick;
}

void ShipSteering::Aim(Transform* part, Joystick* aimStick) {
    const Vector2 stick = aimStick ? aimStick->Direction() : Vector2{};
    if (aimStick) FadePanel(*aimStick, aimFade_);
    if (!part || part->gameObject->engine().time.timeScale == 0) {
        // Kept current while frozen, so a stick moved during the pause does not count as moved on
        // the first frame after it.
        lastStick_ = stick;
        return;
    }
    TakeLatestAimInput(stick);
    Vector2 direction;
    switch (aimInput_) {
        case AimInput::Stick: direction = stick; break;
        case AimInput::Keys: direction = AimKeys(); break;
        case AimInput::Mouse:
            if (const Camera* camera = Camera::main())
                direction = camera->ScreenToWorld(Input::mousePosition()).xy() - part->position().xy();
            break;
    }
    // A let-go stick or key leaves the last aim, and so does a pointer right over the turret.
    if (direction.sqrMagnitude() < 1e-8f) return;
    // atan2 measures from the right, and AimDegrees takes off 90 to measure from up: (0, 1) gives
    // 0, (1, 0) gives -90.
    part->SetRotationZ(AimDegrees(direction.x, direction.y));
}

}  // namespace af
