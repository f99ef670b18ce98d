#pragma once
// A dialog drawn straight into a screen layer, for the runtime's own screens that show over the game
// whatever its canvas holds: the whole screen shaded, a panel of a size given in reference units,
// centred (or raised by an offset) and scaled with the window, and lines of text set in bands across
// the panel, measured in reference units from its top or its bottom edge.
#include <string>

#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"

namespace af {

struct Sprite;

class ScreenDialog {
public:
    // Shades the screen with `backdrop` and places the panel; `raise` lifts it above the centre.
    ScreenDialog(DrawList& out, Color backdrop, Vector2 size, float raise = 0);

    // The panel's face (a picture, or a plain fill when none) and its frame of `edgeWidth` reference units.
    void Panel(const Sprite* picture, Color fill, float edgeWidth, Color edge) const;
    // Text across the panel in the band from `top` to `bottom` below its top edge.
    void TextFromTop(const std::string& text, float fontSize, Color color, float top, float bottom) const;
    // Text across the panel in the band from `top` to `bottom` above its bottom edge.
    void TextFromBottom(const std::string& text, float fontSize, Color color, float top, float bottom) const;

    DrawList& out() const { return out_; }
    // Pixels per reference unit for this window.
    float scale() const { return s_; }
    Vector2 topLeft() const { return tl_; }
    Vector2 bottomRight() const { return br_; }
    // The panel's width and height in pixels.
    Vector2 size() const { return size_; }

private:
    DrawList& out_;
    float s_;
    Vector2 size_, tl_, br_;
};

}  // namespace af
