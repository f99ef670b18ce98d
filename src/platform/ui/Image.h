#pragma once
// A picture widget. Filled images show only fillAmount (0..1) of the picture: horizontally from the
// left, vertically from the bottom, or as a clockwise pie from the top (radial).
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace af {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite* sprite = nullptr;  // nullptr: a plain rectangle in `color`
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    void Draw(DrawList& out, float groupAlpha) const override;
};

}  // namespace af
