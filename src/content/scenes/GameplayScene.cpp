#include "content/scenes/GameplayScene.h"

#include <string>
#include <utility>
#include <vector>

#include "content/art/SpriteNames.h"
#include "content/data/EnemyAssets.h"
#include "content/data/WaveValues.h"
#include "content/prefabs/BossPrefabs.h"
#include "content/prefabs/EnemyPrefabs.h"
#include "content/prefabs/PlayerShip.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/StarfieldBackdrop.h"
#include "content/sound/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "run/AudioManager.h"
#include "run/CameraShake.h"
#include "run/FollowPlayer.h"
#include "run/GameManager.h"
#include "run/MainCameraScript.h"
#include "run/PauseShortcut.h"

namespace af {
namespace {

// Half the view height in world units: a 16:9 screen shows about 43 x 24 units around the ship.
constexpr float kViewHalfHeight = 12;
// Enemies spawn 15 to 25 units from the ship on each axis and bosses up to 29 above it; the culling area
// holds all of that with room to spare, so only what has really flown off is removed.
constexpr Vector2 kCullingSize{96, 84};
// The boss arena: a little wider than a 16:9 view, so the fight fills the screen without the walls in sight all
// the time. Its markers are placed inside it, relative to its centre.
constexpr Vector2 kArenaHalf{26, 16};
constexpr float kArenaWall = 0.6f;
// The music and effects share one source; the pause lowers it to 0.1 and its end restores 0.2. Its
// gain makes 0.2 the full mix (the clips' own levels), so the pause is 6 dB down from that.
constexpr float kMusicVolume = 0.2f;
// A starfield tint inside the range the boss kills choose from (56..70 of 255 per channel).
constexpr Color kBackdropTint = Color::FromRGBA8(62, 62, 70);

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

GameObject* Marker(Engine& engine, GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* o = engine.CreateGameObject(name, parent);
    o->transform.localPosition = {at.x, at.y, 0};
    return o;
}

struct CameraRig {
    GameObject* rig = nullptr;
    CameraShake* shake = nullptr;
    PostProcessVolume* volume = nullptr;
    FollowPlayer* follow = nullptr;
    MainCameraScript* quality = nullptr;
};

CameraRig BuildCamera(Engine& engine) {
    CameraRig c;
    c.rig = engine.CreateGameObject("CameraRig");
    c.follow = c.rig->AddComponent<FollowPlayer>();
    GameObject* cam = engine.CreateGameObject("Main Camera", c.rig);
    cam->transform.localPosition = {0, 0, CameraShake::kRestDepth};
    cam->AddComponent<Camera>()->orthographicSize = kViewHalfHeight;
    c.shake = cam->AddComponent<CameraShake>();
    // A run opens steady, so the first thing the player reads is the stage, not a jolt.
    c.shake->shakeTime = 0;
    c.volume = cam->AddComponent<PostProcessVolume>();
    c.quality = cam->AddComponent<MainCameraScript>();
    // The culling area rides with the rig, not the shaking camera, so its edge never jitters.
    GameObject* culling = engine.CreateGameObject("Culling", c.rig);
    culling->tag = "Culling";
    culling->AddComponent<BoxCollider2D>()->size = kCullingSize;
    return c;
}

SpriteRenderer* BuildBackdrop(Engine& engine, GameObject* view) {
    auto* backdrop = engine.CreateGameObject("Backdrop")->AddComponent<StarfieldBackdrop>();
    backdrop->view.Reset(view);
    // 512 pixels over 12 units: about the tile's own resolution on a 1080-line screen. Seven columns
    // and five rows cover views up to about 3:1.
    backdrop->tileSize = 12;
    backdrop->BuildGrid(Art(sprites::kBackdrop), 3, 2, kBackdropTint, -100);
    backdrop->BuildNebula(Art(sprites::kNebula), -99);
    return backdrop->tint.get();
}

ParticleSystem* BuildStageEffect(Engine& engine, GameObject* rig) {
    // Bursts just under the stage label at the top of the view.
    GameObject* o = engine.CreateGameObject("LevelIncreaseEffect", rig);
    o->transform.localPosition = {0, kViewHalfHeight - 2.5f, 0};
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->sprite = Art(sprites::kSpark);
    ps->startColor = {0.45f, 1, 1, 1};
    ps->bursts = {{0, 70}, {0.15f, 40}};
    ps->duration = 0.4f;
    ps->startSpeedMin = 4;
    ps->startSpeedMax = 11;
    ps->startLifetimeMin = 0.5f;
    ps->startLifetimeMax = 1.1f;
    ps->startSizeMin = 0.2f;
    ps->startSizeMax = 0.5f;
    ps->drag = 1.5f;
    ps->sortingOrder = 200;
    return ps;
}

GameObject* Wall(Engine& engine, GameObject* border, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* wall = Marker(engine, border, name, at);
    // The arena's walls cost a life like any obstacle: the fight stays inside them.
    wall->tag = "Obstacle";
    wall->AddComponent<BoxCollider2D>()->size = size;
    auto* sr = wall->AddComponent<SpriteRenderer>();
    sr->sprite = Art(sprites::kPixel);
    sr->size = size;
    sr->color = {1, 0.3f, 0.55f, 0.85f};
    sr->blend = BlendMode::Additive;
    sr->sortingOrder = 5;
    return wall;
}

void BuildBossArena(Engine& engine, GameManager& run) {
    GameObject* border = engine.CreateGameObject("BossBorder");
    const float w = kArenaHalf.x, h = kArenaHalf.y;
    Wall(engine, border, "Top", {0, h}, {2 * w + kArenaWall, kArenaWall});
    Wall(engine, border, "Bottom", {0, -h}, {2 * w + kArenaWall, kArenaWall});
    Wall(engine, border, "Left", {-w, 0}, {kArenaWall, 2 * h});
    Wall(engine, border, "Right", {w, 0}, {kArenaWall, 2 * h});
    // The markers ride inside the border, which moves onto the ship when a boss arrives.
    run.playerSpawnDuringBoss = Marker(engine, border, "PlayerSpawnDuringBoss", {0, 0});
    run.borderShipBosses = {Marker(engine, border, "ShipBossLeft", {-w + 6, h - 6}),
                            Marker(engine, border, "ShipBossRight", {w - 6, h - 6})};
    // Entries 0 and 2 bound the demon's target points across, 1 and 3 up and down.
    run.borderDemonBosses = {Marker(engine, border, "DemonLeft", {-w + 5, 0}),
                             Marker(engine, border, "DemonBottom", {0, -h + 5}),
                             Marker(engine, border, "DemonRight", {w - 5, 0}),
                             Marker(engine, border, "DemonTop", {0, h - 5})};
    run.laserPoints = {BuildScreenLaser(engine, border, "LaserHorizontal", false, 2 * w),
                       BuildScreenLaser(engine, border, "LaserVertical", true, 2 * h)};
    run.bossBorder = border;
    border->SetActive(false);
}

AudioManager* BuildSound(Engine& engine) {
    GameObject* o = engine.CreateGameObject("AudioManager");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = SceneMusic(MusicTrack::Gameplay);
    source->loop = true;
    source->SetVolume(kMusicVolume);
    source->SetOutputGain(1 / kMusicVolume);
    auto* player = o->AddComponent<AudioManager>();
    // Synthesised once per launch, in the background: a restart reopens the scene with the same clips.
    player->sfx = SoundEffectTable();
    return player;
}

void WireControls(const GameplayHud& hud, GameManager& run) {
    Ref<GameManager> ref(&run);
    auto* shortcut = hud.pauseButton->gameObject->AddComponent<PauseShortcut>();
    shortcut->pauseButton = hud.pauseButton;
    shortcut->resumeButton = hud.resumeButton;
    hud.pauseButton->AddListener([ref] {
        if (GameManager* gm = ref.get()) {
            gm->PlayButtonSound();
            gm->PauseGame(true);
        }
    });
    hud.resumeButton->AddListener([ref] {
        if (GameManager* gm = ref.get()) {
            gm->PlayButtonSound();
            gm->PauseGame(false);
        }
    });
    // The game-over panel, the advertisement overlay's retry, close and cancel, and the pause panel's way
    // back to the menu.
    const std::pair<Button*, void (GameManager::*)()> endOfRun[] = {
        {hud.restartButton, &GameManager::RestartGame},
        {hud.menuButton, &GameManager::BackToMenu},
        {hud.doubleScoreButton, &GameManager::WatchAdsGetDoubleScore},
        {hud.retryAdButton, &GameManager::RetryWatchingAdsButton},
        {hud.closeAdButton, &GameManager::CancelWatchingAdsButton},
        {hud.cancelAdButton, &GameManager::CancelWatchingAdsButton},
        {hud.quitButton, &GameManager::BackToMenu}};
    for (const auto& [button, bound] : endOfRun)
        button->AddListener([ref, operation = bound] {  // clang 14 cannot capture a structured binding
            if (GameManager* gm = ref.get()) {
                gm->PlayButtonSound();
                (gm->*operation)();
            }
        });
}

}  // namespace

void BuildGameplayScene(Engine& engine) {
    EnsurePersistentObjects(engine);
    CameraRig camera = BuildCamera(engine);
    SpriteRenderer* backdrop = BuildBackdrop(engine, camera.rig);
    PlayerShip ship = BuildPlayerShip(engine, {0, 0, 0});
    camera.follow->playerPos = ship.root;
    GameplayHud hud = BuildGameplayHud(engine);
    hud.ui->levelIncreaseEffect = BuildStageEffect(engine, camera.rig);
    camera.quality->qualityNotice = hud.qualityNotice;
    BuildSound(engine);

    auto* run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
    const WaveValues& waves = Waves();
    run->enemies = BuildEnemyPrefabs(EnemyAssets(), waves.volleyRamp);
    run->enemySpawnTime = waves.startSpawnTime;
    run->enemyVariate = waves.startVariety;
    run->firstSpawnDelay = waves.firstSpawnDelay;
    run->playerPos = ship.root;
    run->cameraShake = camera.shake;
    run->volume = camera.volume;
    run->backgroundColor = backdrop;
    run->deadScreen = hud.deadScreen;
    run->pressSpace = hud.pressSpace;
    run->boostUI = hud.boostUI;
    run->superPower = hud.superPower;
    run->bosses = BuildBossPrefabs();
    BuildBossArena(engine, *run);
    WireControls(hud, *run);
    AddPlayerContent(engine, ship, hud, *run);
}

}  // namespace af
