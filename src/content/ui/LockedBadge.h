#pragma once
// Shows a badge (a lock) over a control while it cannot be pressed: a planet beyond the player's
// checkpoint reads as locked at a glance rather than only greyed out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace af {

class LockedBadge : public Component {
public:
    Ref<Button> button;
    Ref<GameObject> badge;
    void LateUpdate() override {
        if (button && badge) badge->SetActive(!button->interactable);
    }
};

}  // namespace af
