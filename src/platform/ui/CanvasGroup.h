#pragma once
// Alpha and input switches for a whole widget subtree: alpha multiplies down the tree; a group that is
// not interactable disables the controls under it; one that does not block raycasts lets pointers pass.
#include "platform/core/Component.h"

namespace af {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace af
