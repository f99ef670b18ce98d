#include "content/scenes/PersistentObjects.h"

#include "content/data/EnemyAssets.h"
#include "content/data/GrowthParameters.h"
#include "content/data/ServiceSettings.h"
#include "content/data/ShopCatalogue.h"
#include "content/data/WaveValues.h"
#include "content/prefabs/PickupPrefabs.h"
#include "menu/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "services/AdsManager.h"
#include "services/GameService.h"

namespace af {
namespace {

// Deaths to count before the game-over interstitial may show.
constexpr int kGameOverInterstitialAdDeadCount = 3;

void EnsureServices(Engine& engine) {
    if (AdsManager::instance && GameService::instance) return;
    const ServiceSettings settings = LoadServiceSettings();
    if (!AdsManager::instance) {
        auto* ads = engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        ads->GameOverInterstitialAdDeadCount = kGameOverInterstitialAdDeadCount;
        ads->releaseUnitIds = settings.releaseAdUnits;
    }
    if (!GameService::instance) {
        auto* service = engine.CreateGameObject("GameService")->AddComponent<GameService>();
        service->leaderboard_high_score = settings.leaderboardHighScore;
    }
}

// What every run reads is read (and kept) now rather than when the first run opens: a broken file then
// stops the start with its message, where a run opened from the menu had no one to hear it.
void ReadRunData() {
    EnemyAssets();
    Waves();
    PowerUpAssets();
}

}  // namespace

void EnsurePersistentObjects(Engine& engine) {
    // The store first: the record's starting particle setting is read from it. Inside a scene build the
    // new components wake (and register) only when the build ends, so the pointer is kept here; should
    // a second call land in the same build, its objects wake to find the first registered and stay idle.
    SaveManager* store = SaveManager::GetInstance();
    if (!store) store = engine.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
    if (ApplicationManager::GetInstance()) {
        EnsureServices(engine);
        return;
    }
    // The data files are read before anything more is made, so a bad one leaves no half-made start.
    GrowthParameters growth = LoadGrowthParameters();
    ReadRunData();
    EnsureServices(engine);
    auto* record = engine.CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
    record->multiplier = growth.multiplier;
    record->levelReset = growth.levelReset;
    FillShopCatalogue(*record);
    // Particles start as the saved quality says, so a low setting holds from the first scene on,
    // before any camera applies it.
    record->doParticle = store->graphicsQuality() != 0;
    // Likewise the player's sound levels and window mode, whichever scene the launch opens with.
    ApplySoundLevels(*store);
    ApplyScreenMode(*store);
}

}  // namespace af
