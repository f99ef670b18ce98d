#pragma once
// The super power from the keyboard and a gamepad: Space or the pad's Y press the HUD's super power
// button during a run, as a tap on it does, so a desktop player need not take the mouse off the aim.
// The button decides the rest (bought, charged, the ship in play); a hidden button, a paused run or an
// advertisement on screen take no press.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace af {

class SuperPowerShortcut : public Component {
public:
    Ref<Button> button;  // the HUD's super power button
    void Update() override;
};

}  // namespace af
