/*
 * Gives the engine the program's scenes, tying a number and a name to the function that builds the
 * scene, then hands its physics world the table of tag pairs that never meet. The build functions
 * are passed here, not called.
 */
#include "content/Scenes.h"

#include "content/CollisionMatrix.h"
#include "content/scenes/CoinRushScene.h"
#include "content/scenes/DemoScene.h"
#include "content/scenes/GalleryScene.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/ServicesScene.h"
#include "content/scenes/StandInScenes.h"
#include "content/scenes/ShopScreen.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"

namespace af {

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(scenes::kMainMenu, scenes::kMainMenuName, BuildMainMenuScene);
    engine.RegisterScene(scenes::kLoading, scenes::kLoadingName, BuildLoadingScene);
    engine.RegisterScene(scenes::kGameplay, scenes::kGameplayName, BuildGameplayScene);
    engine.RegisterScene(scenes::kCoinRush, scenes::kCoinRushName, BuildCoinRushScene);
    engine.RegisterScene(scenes::kGallery, "Gallery", BuildGalleryScene);
    engine.RegisterScene(scenes::kDemo, "Demo", BuildDemoScene);
    engine.RegisterScene(scenes::kShop, "Shop", BuildShopScene);
    engine.RegisterScene(scenes::kServices, "Services", BuildServicesScene);
    // The layers belong to this engine's physics world, not to a scene, so one table is set for
    // all the scenes above.
    Physics2D::Of(engine).SetLayers(GameCollisionLayers());
}

}  // namespace af
