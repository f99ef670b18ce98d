#include "content/Scenes.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/GalleryScene.h"
#include "content/scenes/GameplayScene.h"
#include "platform/core/Engine.h"

namespace af {

void RegisterScenes(Engine& engine) {
    // The gameplay scene is only ever opened by number; its name is for logs.
    engine.RegisterScene(scenes::kGameplay, "Gameplay", BuildGameplayScene);
    engine.RegisterScene(scenes::kGallery, "Gallery", BuildGalleryScene);
    engine.RegisterScene(scenes::kDemo, "Demo", BuildDemoScene);
}

}  // namespace af
