/*
 * Works out a widget's rectangle by climbing its parents: rect() asks parentRect(), which asks the
 * next RectTransform's rect(), until an object with a Canvas ends the recursion. Nothing is
 * cached, so each call repeats the climb and sees the current fields. Local scales stay out of
 * this layout; scaledRect() applies them afterwards and lossyScale() only multiplies them.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace af {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Vector2 PivotPoint(const RectTransform& rt, const Rect& r) { return r.min + Mul(r.size(), rt.pivot); }

// A widget scaled by s about point p moves every point below it.
Vector2 ScaleAbout(Vector2 point, Vector2 about, Vector2 s) { return about + Mul(point - about, s); }

Vector2 Scale2D(const GameObject& o) { return {o.transform.localScale.x, o.transform.localScale.y}; }
}  // namespace

void RectTransform::SetCentered(Vector2 position, Vector2 size) {
    SetAnchored({0.5f, 0.5f}, position, size, {0.5f, 0.5f});
}

void RectTransform::SetAnchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot_) {
    // With equal anchors the anchored span is zero, so sizeDelta is the full size.
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivot_;
}

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Offsets in from each edge: the span shrinks by both, the centre shifts by their difference.
    sizeDelta = {-(left + right), -(bottom + top)};
    // With left 10 and right 30 in a parent 200 wide, sizeDelta.x is -40 and the centre moves by
    // -10, so the widget runs from 10 to 170.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Rect RectTransform::parentRect() const {
    for (const GameObject* p = gameObject->parent(); p; p = p->parent()) {
        // Canvas is tested first because its object may carry a RectTransform too, and the canvas
        // rect must win. If neither turns up, the empty rect leaves sizeDelta as the whole size.
        if (const Canvas* c = p->GetComponent<Canvas>()) return c->canvasRect();
        if (const RectTransform* rt = p->GetComponent<RectTransform>()) return rt->rect();
    }
    return {};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = gameObject->GetComponent<Canvas>()) return c->canvasRect();
    const Rect parent = parentRect();
    const Vector2 span = parent.size();
    const Vector2 lo = parent.min + Mul(span, anchorMin);
    const Vector2 hi = parent.min + Mul(span, anchorMax);
    const Vector2 size = hi - lo + sizeDelta;
    const Vector3 moved = gameObject->transform.localPosition;
    const Vector2 slide{transformUnits.x != 0 ? moved.x * span.x / transformUnits.x : 0,
                        transformUnits.y != 0 ? moved.y * span.y / transformUnits.y : 0};
    // In a parent from 0 to 400, anchors 0.25 and 0.75 give 100 to 300; sizeDelta 20 with pivot
    // 0.5 widens that evenly to 90 to 310.
    const Vector2 pivotAt = lo + Mul(hi - lo, pivot) + anchoredPosition + slide;
    Rect r;
    r.min = pivotAt - Mul(size, pivot);
    r.max = r.min + size;
    return r;
}

Rect RectTransform::scaledRect() const {
    Rect r = rect();
    Vector2 a = r.min, b = r.max;
    for (const GameObject* o = gameObject; o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) break;  // the canvas root is the screen; its scale means nothing here
        const RectTransform* rt = o->GetComponent<RectTransform>();
        const Vector2 s = Scale2D(*o);
        if (!rt || (s.x == 1 && s.y == 1)) continue;
        // Scales apply from the inside out, each about its owner's unscaled pivot point; the
        // scales further out are applied on later turns of the loop.
        const Vector2 about = PivotPoint(*rt, rt == this ? r : rt->rect());
        a = ScaleAbout(a, about, s);
        b = ScaleAbout(b, about, s);
    }
    // A negative scale mirrors; the rectangle itself stays well-formed.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Vector2 RectTransform::lossyScale() const {
    Vector2 s{1, 1};
    for (const GameObject* o = gameObject; o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) break;
        if (o->GetComponent<RectTransform>()) s = Mul(s, Scale2D(*o));
    }
    // Signs are kept, so a mirrored widget yields a negative factor here although scaledRect()
    // straightens its corners.
    return s;
}

}  // namespace af
