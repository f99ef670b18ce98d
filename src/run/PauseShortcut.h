#pragma once
// Escape, P or a gamepad's Start pause a run in play, as a press on the HUD's pause button does. A key
// that a panel already answered this frame (the pause panel's own Escape resumes) is left alone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace af {

class PauseShortcut : public Component {
public:
    Ref<Button> pauseButton;
    void Update() override;
};

}  // namespace af
