/*
 * Waits out the loading screen in a routine, then opens the scene for the record's target, or the
 * main menu when there is no record.
 */
#include "progress/LoadingSceneScript.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "progress/SceneNumbers.h"

namespace af {

int LoadingSceneScript::SceneFor(LoadTarget target) {
    switch (target) {
        case LoadTarget::Coins: return scenes::kCoinRush;
        case LoadTarget::Gameplay: return scenes::kGameplay;
        default: return scenes::kMainMenu;
    }
}

void LoadingSceneScript::Start() { StartRoutine(LoadTargetScene()); }

Routine LoadingSceneScript::LoadTargetScene() {
    co_await WaitForSeconds(kDuration);
    // Read after the wait, so a target changed while the screen is up still counts.
    ApplicationManager* record = ApplicationManager::GetInstance();
    if (!record) Debug::Log("LoadingSceneScript: no handoff record; going to the main menu");
    engine().LoadScene(SceneFor(record ? record->loadTarget : LoadTarget::MainMenu));
}

}  // namespace af
