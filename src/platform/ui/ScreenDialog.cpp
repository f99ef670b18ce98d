/*
 * Fixes a panel's scale and pixel corners once, in the constructor, and draws the shade, face and
 * text relative to them. A changed window size therefore needs a new ScreenDialog.
 */
#include "platform/ui/ScreenDialog.h"

#include "platform/render/OverlayShapes.h"

namespace af {

ScreenDialog::ScreenDialog(DrawList& out, Color backdrop, Vector2 size, float raise)
    : out_(out), s_(overlay::LayoutScale()) {
    const float W = float(Screen::width()), H = float(Screen::height());
    out_.AddRect(nullptr, {0, 0}, {W, H}, backdrop);
    size_ = {size.x * s_, size.y * s_};
    // Screen y grows downward, so subtracting lifts the panel: height 400 on a 1080 screen with
    // raise 50 at scale 1 puts its top at 290.
    tl_ = {(W - size_.x) / 2, (H - size_.y) / 2 - raise * s_};
    br_ = {tl_.x + size_.x, tl_.y + size_.y};
}

void ScreenDialog::Panel(const Sprite* picture, Color fill, float edgeWidth, Color edge) const {
    out_.AddRect(picture, tl_, br_, fill);
    overlay::Frame(out_, tl_, br_, edgeWidth * s_, edge);
}

void ScreenDialog::TextFromTop(const std::string& text, float fontSize, Color color, float top, float bottom) const {
    out_.AddText(text, fontSize * s_, color, {tl_.x, tl_.y + top * s_}, {br_.x, tl_.y + bottom * s_});
}

void ScreenDialog::TextFromBottom(const std::string& text, float fontSize, Color color, float top,
                                  float bottom) const {
    // Both distances count upward, so `top` is the larger: 80 and 40 at scale 1 span 80 to 40
    // pixels above the edge.
    out_.AddText(text, fontSize * s_, color, {tl_.x, br_.y - top * s_}, {br_.x, br_.y - bottom * s_});
}

}  // namespace af
