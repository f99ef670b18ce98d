#pragma once
// Placement of a widget in its parent's rectangle, in canvas units (the canvas is 1920x1080 reference
// units scaled to the window). Anchors are fractions of the parent rect; with anchorMin == anchorMax the
// widget has a fixed size (sizeDelta) at anchoredPosition from the anchor; with them apart it stretches,
// sizeDelta then being what is added to the anchored span. An object carrying the Canvas is the canvas
// rect itself; an object in between without a RectTransform passes its parent's rect through.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace af {

struct Rect {
    Vector2 min, max;  // canvas units, y up, origin bottom-left of the canvas
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    // Lets the object's transform position move the rectangle as well, for panels that slide by their
    // position: x moves by parent width / transformUnits.x per unit, y by parent height /
    // transformUnits.y (0 leaves that axis alone). With 100 across, a panel at x 100 lies one full
    // width to the right of its place.
    Vector2 transformUnits{0, 0};

    // Convenience setters for the common layouts.
    void SetCentered(Vector2 position, Vector2 size);  // anchored at the parent's centre
    void SetAnchored(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot);
    void SetStretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The widget's rectangle in canvas units (before its own transform scale, which scales about the pivot).
    Rect rect() const;
    // The rectangle with the object's local scale applied about the pivot (what is drawn and hit), and
    // the scales of the RectTransforms above it about theirs, so a pulsing panel pulses its children.
    Rect scaledRect() const;
    // The product of this and the enclosing widgets' local scales (x, y): what a label's font follows.
    Vector2 lossyScale() const;
    // The rectangle the anchors refer to: the parent widget's rect, or the canvas's for its children.
    Rect parentRect() const;
};

}  // namespace af
