#pragma once
// Base of drawn widgets: a tint colour and whether the widget catches pointers. A graphic draws in its
// object's RectTransform, under the nearest Canvas above it; it registers with the UI system when it
// wakes and leaves it when removed.
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace af {

class Canvas;
class RectTransform;
struct Rect;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplied with `color` when drawn. A controlling widget (a Button's pressed and disabled looks)
    // sets it, so the colour the game gives the graphic is never overwritten.
    Color stateTint = Color::white();

    void Awake() override;
    void OnDestroy() override;
    // Adds this widget's drawing; alpha is the product of enclosing canvas groups.
    virtual void Draw(DrawList& out, float groupAlpha) const = 0;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the nearest canvas at or above this object
    // The colour to draw with: colour x state tint, alpha times the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    bool isRegistered() const { return registered_; }

protected:
    // The drawn rectangle (scale applied) in canvas units, and its canvas; false if either is missing.
    bool CanvasRect(Rect& rect, const Canvas*& canvas) const;

private:
    friend class UISystem;
    bool registered_ = false;
};

}  // namespace af
