#pragma once
// A scroll bar: value 0..1 moved by dragging its handle or the mouse wheel; a ScrollRect follows it.
// The handle slides inside its parent's rectangle (the bar itself, or a sliding area in it).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace af {

class Scrollbar : public Component, public PointerHandler {
public:
    enum class Direction { BottomToTop, LeftToRight };
    Direction direction = Direction::BottomToTop;
    float size = 0.2f;  // share of the track the handle covers
    Ref<RectTransform> handleRect;
    float wheelStep = 0.1f;  // value change per wheel notch

    float value() const { return value_; }
    void SetValue(float v);  // clamped 0..1; notifies listeners when it changes
    void AddListener(std::function<void(float)> handler) { onValueChanged_.push_back(std::move(handler)); }

    // A press on the handle grabs it where it was touched; a press on the track brings the handle there.
    void OnPointerDown(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnScroll(float wheelDelta) override;
    bool handlesDrag() const override { return true; }
    bool handlesScroll() const override { return true; }
    void LateUpdate() override;  // places the handle

private:
    Rect TrackRect() const;
    float Along(Vector2 p) const { return direction == Direction::BottomToTop ? p.y : p.x; }
    void PlaceHandle();
    void SetFromHandleCentre(float centre);
    float value_ = 0;
    float grabOffset_ = 0;
    std::vector<std::function<void(float)>> onValueChanged_;
};

// A viewport that shows part of a larger content rect; scrolled by its scroll bar, wheel or drag. The
// normalized position is 0..1 on each axis: x 0 shows the left end, y 1 the top. A linked scroll bar
// and the view move together both ways; when they are linked the view takes the bar's value.
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // defaults to this object's RectTransform
    Ref<Scrollbar> verticalScrollbar;
    Ref<Scrollbar> horizontalScrollbar;
    bool vertical = true, horizontal = false;
    float wheelSensitivity = 0.1f;
    // While keys or a gamepad move the focus, the view glides to keep the focused button inside it, in
    // its middle where the content allows, so the next one along is in view too.
    bool followFocus = false;
    float followRate = 12;  // share of the remaining way per second (real time)

    Vector2 normalizedPosition() const { return position_; }
    void SetNormalizedPosition(Vector2 p);

    void OnDrag(const PointerEvent&) override;
    void OnScroll(float wheelDelta) override;
    bool handlesDrag() const override { return true; }
    bool handlesScroll() const override { return true; }
    void Awake() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    Vector2 Hidden() const;  // how much of the content does not fit, per axis (0 when it fits)
    void LinkScrollbars();
    void PlaceContent();
    void FollowFocus();
    Vector2 position_{0, 1};  // 1 = top for vertical
    Scrollbar* linkedVertical_ = nullptr;
    Scrollbar* linkedHorizontal_ = nullptr;
};

}  // namespace af
