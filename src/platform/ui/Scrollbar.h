#pragma once
// A scroll bar: value 0..1 moved by dragging its handle or the mouse wheel; a ScrollRect follows it.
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

    float value() const { return value_; }
    void SetValue(float v);  // clamped 0..1; notifies listeners when it changes
    void AddListener(std::function<void(float)> handler) { onValueChanged_.push_back(std::move(handler)); }

    void OnPointerDown(const PointerEvent&) override;
    void OnDrag(const PointerEvent&) override;
    void OnScroll(float wheelDelta) override;
    void LateUpdate() override;  // places the handle

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> onValueChanged_;
};

// A viewport that shows part of a larger content rect; scrolled by its scroll bar, wheel or drag.
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    Ref<Scrollbar> verticalScrollbar;
    Ref<Scrollbar> horizontalScrollbar;
    bool vertical = true, horizontal = false;
    float wheelSensitivity = 0.1f;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);

    void OnDrag(const PointerEvent&) override;
    void OnScroll(float wheelDelta) override;
    void LateUpdate() override;

private:
    Vector2 position_{0, 1};  // 1 = top for vertical
};

}  // namespace af
