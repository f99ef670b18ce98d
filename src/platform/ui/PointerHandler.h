#pragma once
// Widgets that react to pointers (mouse, touches) implement this; the UI input module gives each press
// to the topmost widget under it and keeps sending that pointer's drags and release to the same widget.
// A widget that scrolls or drags says so, so a press on a button inside a scroll view can turn into a
// drag of the view, and the wheel finds the scroll view under the mouse.
#include "platform/math/Vector.h"

namespace af {

struct PointerEvent {
    int pointerId = 0;       // touch finger id, or -1 for the mouse
    Vector2 canvasPosition;  // canvas units, y up
    Vector2 canvasDelta;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&, bool releasedOver) {}
    virtual void OnScroll(float wheelDelta) {}
    virtual bool handlesDrag() const { return false; }
    virtual bool handlesScroll() const { return false; }
};

}  // namespace af
