#pragma once
// A panel whose buttons can be reached without a pointer: the focus system moves a visible focus among
// the interactable buttons inside the scope on top (arrow keys, d-pad, left stick, Tab), presses the
// focused one (Enter, Space, the A button) and calls `onBack` for Escape or the B button.
//
// Several scopes may be shown at once (a screen and a dialog over it, two screens mid-slide). The one on
// top is the one of highest `layer`; among equals, the one whose rectangle lies nearest the middle of
// the screen, then the one made last. A scope nested in another owns the buttons inside it. Only
// buttons whose centre is on the screen can take the focus.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class Button;

class FocusScope : public Component {
public:
    int layer = 0;                 // dialogs and pause panels sit above the screens they cover
    Ref<Button> firstFocus;        // focused when the scope comes on top; else its first button
    std::function<void()> onBack;  // Escape / B; nothing happens when empty

    // The button focused the last time this scope was on top, so coming back to it keeps the place.
    Ref<Button> remembered;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace af
