#pragma once
// Lays the shown children of its object out in a row, left to right in child order, each keeping its
// own size and centred vertically, and widens its own rect to hold them (the content of a sideways
// scroll view). It works in Update, so a view placing the content in LateUpdate sees this frame's row.
#include "platform/core/Component.h"

namespace af {

class HorizontalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0;

    void Update() override;
    void Layout();  // now (tests, a builder that wants the row at once)
};

}  // namespace af
