/*
 * Turns one pointer's position, or a gamepad stick, into a vector no longer than 1, and draws a
 * base and knob from it. A press claims the stick by storing its pointer id; drags and the release
 * count only if they carry that id, and gamepad input is dropped until then. Both sources pass
 * through Shape into input_, which Draw reads to place the knob.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace af {

namespace {
constexpr int kDiscSegments = 40;
constexpr float kTwoPi = 6.28318530718f;

// A filled circle on the white page, in screen pixels.
void Disc(DrawList& out, Vector2 centre, float radius, Color color) {
    if (radius <= 0 || color.a <= 0) return;
    std::vector<DrawVertex> tris;
    tris.reserve(kDiscSegments * 3);
    const Vector2 mid{0.5f, 0.5f};
    for (int i = 0; i < kDiscSegments; ++i) {
        const float a0 = kTwoPi * float(i) / kDiscSegments, a1 = kTwoPi * float(i + 1) / kDiscSegments;
        // Every vertex uses the same texture point, so the colour alone decides the look. At the
        // last segment i + 1 is 40, a full turn, which closes the circle.
        tris.push_back({centre, color, mid});
        tris.push_back({{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)}, color, mid});
        tris.push_back({{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, color, mid});
    }
    out.AddTriangles(kWhitePage, tris);
}

void Piece(DrawList& out, const Sprite* sprite, Vector2 centre, float radius, Color color) {
    if (sprite)
        out.AddRect(sprite, {centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}, color);
    else
        Disc(out, centre, radius, color);
}
}  // namespace

Vector2 Joystick::Shape(Vector2 v) const {
    // An infinite part would become NaN in the division below, and NaN fails both comparisons, so
    // it would end up in input_.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    const float m = v.magnitude();
    // Direction survives the clamp: (3, 4) has length 5 and becomes (0.6, 0.8). Lengths past the
    // dead zone are not rescaled, so with deadZone 0.2 the output steps from 0 to just over 0.2.
    if (m > 1) v = v / m;
    if (m <= deadZone) return {};
    return v;
}

void Joystick::Follow(Vector2 canvasPosition) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->scaledRect();
    // The shorter side sets the circle: a 200x300 rect with handleRange 0.5 gives radius 50.
    const float radius = std::min(r.size().x, r.size().y) * 0.5f * handleRange;
    // A collapsed rect or zero handleRange keeps the previous input instead of dividing by zero.
    if (radius <= 0) return;
    input_ = Shape((canvasPosition - r.center()) / radius);
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    if (isHeld()) return;  // a second finger on a held stick does not steal it
    if (!takesMouse && e.pointerId < 0) return;
    pointerId_ = e.pointerId;
    // A press away from the centre deflects the stick at once, before any drag.
    Follow(e.canvasPosition);
}

void Joystick::OnDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) Follow(e.canvasPosition);
}

void Joystick::OnPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNoPointer;
    input_ = {};
}

void Joystick::FeedGamepad(Vector2 left, Vector2 right) {
    if (isHeld() || gamepadStick == GamepadStick::None) return;
    input_ = Shape(gamepadStick == GamepadStick::Left ? left : right);
}

void Joystick::Draw(DrawList& out, float groupAlpha) const {
    Rect r;
    const Canvas* where = nullptr;
    if (!CanvasRect(r, where)) return;
    const Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    const float s = where->scaleFactor();
    const Vector2 centre = where->CanvasToScreen(r.center());
    const float baseRadius = std::min(r.size().x, r.size().y) * 0.5f * s;
    // The knob sits where the input points, on the circle the input is measured against.
    const float travel = baseRadius * handleRange;
    // Input has y up and the screen has y down, hence the minus.
    const Vector2 knob{centre.x + input_.x * travel, centre.y - input_.y * travel};
    // A plain base is a faint disc so the knob stands out; sprites carry their own look.
    Color base = c;
    if (!baseSprite) base.a *= 0.35f;
    Piece(out, baseSprite, centre, baseRadius, base);
    Piece(out, knobSprite, knob, baseRadius * knobSize, c);
}

}  // namespace af
