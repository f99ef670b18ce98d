#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace af {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    bool blocked = false;
    for (const GameObject* o = gameObject; o && !blocked; o = o->parent())
        o->ForEachComponent<const CanvasGroup>([&blocked](const CanvasGroup& g) { blocked |= g.enabled && !g.interactable; });
    return !blocked;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A handler may clear the list or add to it; this click runs the ones there when it began.
    const std::vector<std::function<void()>> handlers = onClick_;
    for (const auto& h : handlers) h();
    return true;
}

bool Button::Contains(Vector2 canvasPosition) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt && rt->scaledRect().Contains(canvasPosition);
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = IsInteractable();
    pointerOver_ = true;
}

void Button::OnDrag(const PointerEvent& e) { pointerOver_ = Contains(e.canvasPosition); }

void Button::OnPointerUp(const PointerEvent&, bool releasedOver) {
    const bool wasPressed = pressed_;
    pressed_ = pointerOver_ = false;
    if (wasPressed && releasedOver) Click();
}

Color Button::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ && pointerOver_ ? pressedColor : normalColor;
}

void Button::LateUpdate() {
    // A graphic added after the button (outside a scene build) is still found.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.get()) g->stateTint = StateColor();
}

}  // namespace af
