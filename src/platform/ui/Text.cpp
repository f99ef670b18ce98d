#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace af {

void Text::Draw(DrawList& out, float groupAlpha) const {
    Rect r;
    const Canvas* canvas = nullptr;
    if (text.empty() || !CanvasRect(r, canvas)) return;
    const Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    // The font follows the label's scale (a pulsing label grows its letters) and the canvas's.
    const float pixels = fontSize * std::abs(rectTransform()->lossyScale().y) * canvas->scaleFactor();
    if (pixels <= 0) return;
    const Vector2 topLeft = canvas->CanvasToScreen({r.min.x, r.max.y});
    const Vector2 bottomRight = canvas->CanvasToScreen({r.max.x, r.min.y});
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(bottomRight.x - topLeft.x)) : 0;
    out.AddText(text, pixels, c, topLeft, bottomRight, alignment, wrapWidth);
}

}  // namespace af
