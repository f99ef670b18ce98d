#pragma once
// Base of drawn widgets: a tint colour and whether the widget catches pointers.
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace af {

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void Awake() override;
    void OnDestroy() override;
    // Adds this widget's drawing; alpha is the product of enclosing canvas groups.
    virtual void Draw(DrawList& out, float groupAlpha) const = 0;
};

}  // namespace af
