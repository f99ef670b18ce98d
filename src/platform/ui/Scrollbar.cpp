#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/FocusSystem.h"

namespace af {

void Scrollbar::SetValue(float v) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.f, 1.f);
    if (v == value_) return;
    value_ = v;
    PlaceHandle();
    // A listener may add listeners; this change reaches the ones there when it began.
    const std::vector<std::function<void(float)>> listeners = onValueChanged_;
    for (const auto& l : listeners) l(value_);
}

Rect Scrollbar::TrackRect() const {
    if (const RectTransform* h = handleRect.get()) return h->parentRect();
    const RectTransform* own = GetComponent<RectTransform>();
    return own ? own->rect() : Rect{};
}

void Scrollbar::PlaceHandle() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const float share = std::clamp(size, 0.f, 1.f);
    const float start = value_ * (1 - share);
    if (direction == Direction::BottomToTop) {
        h->anchorMin = {0, start};
        h->anchorMax = {1, start + share};
    } else {
        h->anchorMin = {start, 0};
        h->anchorMax = {start + share, 1};
    }
    h->sizeDelta = {0, 0};
    h->anchoredPosition = {0, 0};
}

void Scrollbar::SetFromHandleCentre(float centre) {
    const Rect track = TrackRect();
    const float length = Along(track.size());
    const float handle = length * std::clamp(size, 0.f, 1.f);
    const float free = length - handle;
    if (free <= 0) return;  // the handle fills the track: nothing to scroll
    SetValue((centre - handle * 0.5f - Along(track.min)) / free);
}

void Scrollbar::OnPointerDown(const PointerEvent& e) {
    const Rect track = TrackRect();
    const float length = Along(track.size());
    const float handle = length * std::clamp(size, 0.f, 1.f);
    const float handleMin = Along(track.min) + value_ * (length - handle);
    const float at = Along(e.canvasPosition);
    if (at >= handleMin && at <= handleMin + handle) {
        grabOffset_ = at - (handleMin + handle * 0.5f);
        return;
    }
    grabOffset_ = 0;
    SetFromHandleCentre(at);
}

void Scrollbar::OnDrag(const PointerEvent& e) { SetFromHandleCentre(Along(e.canvasPosition) - grabOffset_); }

void Scrollbar::OnScroll(float wheelDelta) { SetValue(value_ + wheelDelta * wheelStep); }

void Scrollbar::LateUpdate() { PlaceHandle(); }

// ---------------------------------------------------------------- ScrollRect

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::Hidden() const {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    const Vector2 over = c->rect().size() - v->rect().size();
    return {std::max(0.f, over.x), std::max(0.f, over.y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    LinkScrollbars();
    position_ = {std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f)};
    if (Scrollbar* b = verticalScrollbar.get()) b->SetValue(position_.y);
    if (Scrollbar* b = horizontalScrollbar.get()) b->SetValue(position_.x);
}

void ScrollRect::LinkScrollbars() {
    // A bar moved by the player (or set by the game) moves the view; the check inside keeps a bar that
    // was swapped out from still steering it. On linking, the view takes the bar's value, so a value
    // the game set before the first frame is what shows.
    if (Scrollbar* b = verticalScrollbar.get(); b && b != linkedVertical_) {
        linkedVertical_ = b;
        b->AddListener([self = Ref<ScrollRect>(this), bar = Ref<Scrollbar>(b)](float v) {
            ScrollRect* s = self.get();
            if (s && bar && s->verticalScrollbar.get() == bar.get()) s->position_.y = v;
        });
        position_.y = b->value();
    }
    if (Scrollbar* b = horizontalScrollbar.get(); b && b != linkedHorizontal_) {
        linkedHorizontal_ = b;
        b->AddListener([self = Ref<ScrollRect>(this), bar = Ref<Scrollbar>(b)](float v) {
            ScrollRect* s = self.get();
            if (s && bar && s->horizontalScrollbar.get() == bar.get()) s->position_.x = v;
        });
        position_.x = b->value();
    }
}

void ScrollRect::PlaceContent() {
    RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return;
    const Rect view = v->rect(), now = c->rect();
    const Vector2 hidden = Hidden();
    // y 1 puts the content's top at the view's top; y 0 its bottom at the view's bottom.
    if (vertical) c->anchoredPosition.y += view.max.y + hidden.y * (1 - position_.y) - now.max.y;
    // x 0 puts the content's left at the view's left; x 1 its right at the view's right.
    if (horizontal) c->anchoredPosition.x += view.min.x - hidden.x * position_.x - now.min.x;
    const Vector2 viewSize = view.size(), contentSize = now.size();
    if (Scrollbar* b = verticalScrollbar.get(); b && contentSize.y > 0)
        b->size = std::clamp(viewSize.y / contentSize.y, 0.f, 1.f);
    if (Scrollbar* b = horizontalScrollbar.get(); b && contentSize.x > 0)
        b->size = std::clamp(viewSize.x / contentSize.x, 0.f, 1.f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    const Vector2 hidden = Hidden();
    Vector2 p = position_;
    // The content follows the finger: dragging up shows what lies further down.
    if (vertical && hidden.y > 0) p.y -= e.canvasDelta.y / hidden.y;
    if (horizontal && hidden.x > 0) p.x -= e.canvasDelta.x / hidden.x;
    SetNormalizedPosition(p);
}

void ScrollRect::OnScroll(float wheelDelta) {
    Vector2 p = position_;
    // The wheel turned away from the player goes toward the top, or the left end of a sideways list.
    if (vertical)
        p.y += wheelDelta * wheelSensitivity;
    else if (horizontal)
        p.x -= wheelDelta * wheelSensitivity;
    SetNormalizedPosition(p);
}

void ScrollRect::Awake() { LinkScrollbars(); }

void ScrollRect::FollowFocus() {
    const FocusSystem* focus = engine().FindSystem<FocusSystem>();
    const Button* b = focus && focus->highlightVisible() ? focus->focused() : nullptr;
    RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!b || !c || !v) return;
    bool inside = false;
    for (const GameObject* o = b->gameObject; o && !inside; o = o->parent()) inside = o == c->gameObject;
    const RectTransform* br = b->GetComponent<RectTransform>();
    if (!inside || !br) return;
    const Rect view = v->rect(), button = br->scaledRect(), now = c->rect();
    const Vector2 hidden = Hidden();
    Vector2 target = position_;
    // Where the content must sit for the button's centre to be the view's centre, as a position.
    if (horizontal && hidden.x > 0)
        target.x = std::clamp((view.min.x - now.min.x - (view.center().x - button.center().x)) / hidden.x, 0.f, 1.f);
    if (vertical && hidden.y > 0)
        target.y = std::clamp(1 - (now.max.y + (view.center().y - button.center().y) - view.max.y) / hidden.y, 0.f, 1.f);
    const float k = std::clamp(followRate * float(engine().time.unscaledDeltaTime), 0.f, 1.f);
    SetNormalizedPosition(position_ + (target - position_) * k);
}

void ScrollRect::LateUpdate() {
    LinkScrollbars();
    if (followFocus) FollowFocus();
    PlaceContent();
}

}  // namespace af
