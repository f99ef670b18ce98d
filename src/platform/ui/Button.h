#pragma once
// A pressable control. Click handlers are added at run time; a click is a press and release over the
// button while it (and every enclosing canvas group) is interactable. Its looks (normal, pressed while
// held over it, disabled) tint the target graphic through the graphic's state tint.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace af {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; defaults to a Graphic on the same object
    Color normalColor = Color::white();
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.45f, 0.45f, 0.45f, 0.6f};

    void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick_.clear(); }
    // Runs the click handlers as a press would (scripts, tests, the autopilot), if interactable.
    bool Click();
    bool IsInteractable() const;  // own flag and every enclosing canvas group
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;  // applies the state colour
    void OnPointerDown(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&, bool releasedOver) override;
    // The look for the current state (what LateUpdate puts on the target graphic).
    Color StateColor() const;

private:
    bool Contains(Vector2 canvasPosition) const;
    std::vector<std::function<void()>> onClick_;
    bool pressed_ = false;
    bool pointerOver_ = false;
};

}  // namespace af
