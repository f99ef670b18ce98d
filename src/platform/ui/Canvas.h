#pragma once
// The root of a screen-space widget tree. Its size in canvas units keeps the reference height's scale
// against the window so the 1920x1080 layout fits any window: scaleFactor = min(w/1920, h/1080), and the
// canvas rect is the window size divided by that.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/RectTransform.h"

namespace af {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1920, 1080};
    int sortingOrder = 0;  // canvases draw and take input in this order (higher on top)

    float scaleFactor() const;
    Rect canvasRect() const;  // (0,0) to the canvas size in canvas units
    Vector2 ScreenToCanvas(Vector2 screenPixels) const;  // screen y down -> canvas y up
    Vector2 CanvasToScreen(Vector2 canvas) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace af
