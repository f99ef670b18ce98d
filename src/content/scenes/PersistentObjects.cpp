#include "content/scenes/PersistentObjects.h"

#include "content/data/GrowthParameters.h"
#include "platform/core/Engine.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"

namespace af {

void EnsurePersistentObjects(Engine& engine) {
    // The store first: the record's starting particle setting is read from it. Inside a scene build the
    // new components wake (and register) only when the build ends, so the pointer is kept here; should
    // a second call land in the same build, its objects wake to find the first registered and stay idle.
    SaveManager* store = SaveManager::GetInstance();
    if (!store) store = engine.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
    if (ApplicationManager::GetInstance()) return;
    GrowthParameters growth = LoadGrowthParameters();
    auto* record = engine.CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
    record->multiplier = growth.multiplier;
    record->levelReset = growth.levelReset;
    // Particles start as the saved quality says, so a low setting holds from the first scene on,
    // before any camera applies it.
    record->doParticle = store->graphicsQuality() != 0;
}

}  // namespace af
