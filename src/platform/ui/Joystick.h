#pragma once
// An on-screen stick. Press inside its rect and drag: Horizontal and Vertical read the knob's offset
// from the centre in -1..1 (a circle of radius handleRange x half the base size). Each stick owns the
// one pointer that pressed it, so two thumbs drive two sticks at once. While no pointer holds it, a
// gamepad stick feeds it (the UI system hands the sticks over at each frame start, before any Update,
// so the game reads this frame's value whatever its component order).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace af {

class Joystick : public Graphic, public PointerHandler {
public:
    enum class GamepadStick { None, Left, Right };

    float handleRange = 1;
    float deadZone = 0;
    GamepadStick gamepadStick = GamepadStick::None;
    const Sprite* baseSprite = nullptr;
    const Sprite* knobSprite = nullptr;
    float knobSize = 0.45f;  // knob diameter as a share of the base's
    bool takesMouse = true;  // false: only fingers take hold of it (a stick kept out of a mouse's way)

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool isHeld() const { return pointerId_ != kNoPointer; }
    int heldPointer() const { return pointerId_; }  // meaningful while held

    // Called by the UI system each frame with the gamepad's sticks; ignored while a pointer holds it.
    void FeedGamepad(Vector2 left, Vector2 right);
    void OnPointerDown(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&, bool releasedOver) override;
    bool handlesDrag() const override { return true; }
    void Draw(DrawList& out, float groupAlpha) const override;

private:
    static constexpr int kNoPointer = -1000;
    void Follow(Vector2 canvasPosition);
    Vector2 Shape(Vector2 v) const;  // unit circle, then the dead zone
    Vector2 input_;
    int pointerId_ = kNoPointer;
};

}  // namespace af
