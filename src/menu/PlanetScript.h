#pragma once
// One planet of a galaxy map: the stage a run can begin at, its label and its button. Only a planet up
// to the player's highest checkpoint can be chosen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace af {

class PlanetScript : public Component {
public:
    int level = 0;
    Ref<Text> levelText;
    Ref<Button> selectLevelButton;

    // Write-only properties: the label shows the stage with group separators ("1,001").
    void set_Level(int value);
    void set_Enabled(bool value);
    // The planet button's click: opens the level selection dialog for this stage.
    void SelectLevel();
};

}  // namespace af
