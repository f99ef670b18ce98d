#pragma once
// A text label.
#include <string>

#include "platform/ui/Graphic.h"

namespace af {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // canvas units
    TextAlign alignment = TextAlign::Center;
    bool wrap = false;  // break lines between words to stay within the label's width
    Text() { raycastTarget = false; }
    void Draw(DrawList& out, float groupAlpha) const override;
};

}  // namespace af
