/*
 * Converts between window pixels and canvas units through one scale, computed afresh on each call,
 * and keeps the canvas listed with the UI system from waking to destruction.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UISystem.h"

namespace af {

float Canvas::scaleFactor() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    // A scale of 1 keeps the divisions by it finite while the window has no size.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The tighter axis decides: at 1920x1080 reference, a 1280x1080 window gives min(0.667, 1), so
    // the canvas is 1920 by 1620 units.
    return std::min(w / referenceResolution.x, h / referenceResolution.y);
}

Rect Canvas::canvasRect() const {
    const float s = scaleFactor();
    return {{0, 0}, {float(Screen::width()) / s, float(Screen::height()) / s}};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPixels) const {
    const float s = scaleFactor();
    return {screenPixels.x / s, (float(Screen::height()) - screenPixels.y) / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    const float s = scaleFactor();
    return {canvas.x * s, float(Screen::height()) - canvas.y * s};
}

void Canvas::Awake() { engine().GetSystem<UISystem>().AddCanvas(this); }

void Canvas::OnDestroy() {
    if (UISystem* ui = engine().FindSystem<UISystem>()) ui->RemoveCanvas(this);
}

}  // namespace af
