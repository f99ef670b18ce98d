#include "content/Scenes.h"

#include "content/scenes/DemoScene.h"
#include "platform/core/Engine.h"

namespace af {

void RegisterScenes(Engine& engine) { engine.RegisterScene(scenes::kDemo, "Demo", BuildDemoScene); }

}  // namespace af
