#pragma once
// The loading scene's component: the loading screen stays up for a fixed stretch of game time, then
// the scene the handoff record names opens. Nothing is loaded meanwhile; the pause is the screen.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "progress/ApplicationManager.h"

namespace af {

class LoadingSceneScript : public Component {
public:
    static constexpr double kDuration = 2.5;  // seconds of game time

    // Coins -> the coin rush area, Gameplay -> the gameplay scene, anything else -> the main menu.
    static int SceneFor(LoadTarget target);

    void Start() override;

private:
    Routine LoadTargetScene();
};

}  // namespace af
