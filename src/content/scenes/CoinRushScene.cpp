#include "content/scenes/CoinRushScene.h"

#include <algorithm>
#include <string>

#include "coinrush/CoinRushHold.h"
#include "coinrush/MoneyAreaManager.h"
#include "content/art/SpriteNames.h"
#include "content/prefabs/MoneyShip.h"
#include "content/prefabs/PickupPrefabs.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/StarfieldBackdrop.h"
#include "content/sound/SoundBank.h"
#include "content/ui/WidgetKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "run/AudioManager.h"
#include "run/MainCameraScript.h"

namespace af {
namespace {

using namespace ui;

// The field's edge, half a unit outside the outermost coin positions, and its middle.
constexpr float kFieldLeft = MoneyAreaManager::kFieldMinX - 0.5f, kFieldRight = MoneyAreaManager::kFieldMaxX + 0.5f;
constexpr float kFieldBottom = MoneyAreaManager::kFieldMinY - 0.5f, kFieldTop = MoneyAreaManager::kFieldMaxY + 0.5f;
constexpr Vector2 kFieldCentre{(kFieldLeft + kFieldRight) / 2, (kFieldBottom + kFieldTop) / 2};
// The ship's middle reaches the outermost coins and no further, so its hull stays on the drawn field
// instead of flying off over the frame and the labels around it.
constexpr float kShipInset = 0.5f;
// Half the view width the field needs, with the same margin as the height.
constexpr float kViewHalfWidth = (kFieldRight - kFieldLeft) / 2 + 2;
constexpr float kMusicVolume = 0.25f;
constexpr Color kBackdropTint = Color::FromRGBA8(58, 56, 40);  // a warmer field than a run's
constexpr Color kEdge{1, 0.84f, 0.3f, 0.35f};

// Keeps the whole field in view whatever the window's shape: on a window narrower than 16:9 the view
// grows taller until the field's width fits.
class FieldView : public Component {
public:
    Ref<Camera> camera;
    void LateUpdate() override {
        Camera* cam = camera.get();
        const int w = Screen::width(), h = Screen::height();
        if (!cam || w <= 0 || h <= 0) return;
        cam->orthographicSize = std::max(kCoinRushViewHalfHeight, kViewHalfWidth * float(h) / float(w));
    }
};

void BuildCamera(Engine& engine) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {kFieldCentre.x, kFieldCentre.y, -10};
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = kCoinRushViewHalfHeight;
    cam->AddComponent<PostProcessVolume>();
    // The saved graphics quality applies here as in a run.
    cam->AddComponent<MainCameraScript>();
    cam->AddComponent<FieldView>()->camera = camera;
    auto* backdrop = engine.CreateGameObject("Backdrop")->AddComponent<StarfieldBackdrop>();
    backdrop->view.Reset(cam);
    backdrop->tileSize = 12;
    backdrop->BuildGrid(Art(sprites::kBackdrop), 3, 2, kBackdropTint, -100);
    backdrop->BuildNebula(Art(sprites::kNebula), -99);
}

// A faint gold frame around the field, so the player sees where the coins can be.
void BuildFieldEdge(Engine& engine) {
    GameObject* edge = engine.CreateGameObject("FieldEdge");
    const float w = kFieldRight - kFieldLeft, h = kFieldTop - kFieldBottom, t = 0.12f;
    const struct {
        const char* name;
        Vector2 at, size;
    } sides[] = {{"Top", {kFieldCentre.x, kFieldTop}, {w + t, t}},
                 {"Bottom", {kFieldCentre.x, kFieldBottom}, {w + t, t}},
                 {"Left", {kFieldLeft, kFieldCentre.y}, {t, h}},
                 {"Right", {kFieldRight, kFieldCentre.y}, {t, h}}};
    for (const auto& side : sides) {
        GameObject* o = engine.CreateGameObject(side.name, edge);
        o->transform.localPosition = {side.at.x, side.at.y, 0};
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Art(sprites::kPixel);
        sr->size = side.size;
        sr->color = kEdge;
        sr->blend = BlendMode::Additive;
        sr->sortingOrder = 2;
    }
}

void BuildSound(Engine& engine) {
    GameObject* o = engine.CreateGameObject("AudioManager");
    auto* source = o->AddComponent<AudioSource>();
    source->clip = SceneMusic(MusicTrack::CoinRush);
    source->loop = true;
    source->SetVolume(kMusicVolume);
    o->AddComponent<AudioManager>()->sfx = SoundEffectTable();
}

struct Labels {
    Text* coins = nullptr;
    Text* countDown = nullptr;
};

Labels BuildCanvas(Engine& engine, PlayerMoneyController& ship) {
    GameObject* canvas = engine.CreateGameObject("CoinRushCanvas");
    canvas->AddComponent<Canvas>();
    Labels labels;
    Picture(canvas, "CoinIcon", sprites::kIconCoin, {anchor::kTopLeft, {60, -30}, {72, 72}, {0, 1}});
    labels.coins = Label(canvas, "CoinText", "Coin : 0", 60, palette::kGold,
                         {anchor::kTopLeft, {150, -30}, {700, 72}, {0, 1}}, TextAlign::Left);
    labels.countDown = Label(canvas, "CountDown", "", 60, palette::kCyan, {anchor::kTop, {0, -30}, {900, 72}, {0.5f, 1}});
    Label(canvas, "Title", "COIN RUSH", 44, palette::kMagenta, {anchor::kTopRight, {-60, -36}, {500, 60}, {1, 1}},
          TextAlign::Right);
    // A desktop player expects Escape to leave; the coins go with them.
    Label(canvas, "LeaveHint", "ESC: leave with your coins", 30, palette::kPale,
          {anchor::kBottom, {0, 24}, {900, 44}, {0.5f, 0}});
    // Shown while the visit holds for a window that lost the focus; above the middle, where the ship starts.
    GameObject* held = Label(canvas, "HoldNotice", "PAUSED: tap or press a key to go on", 56, palette::kWhite,
                             Centred({0, 180}, {1200, 80}))
                           ->gameObject;
    held->SetActive(false);
    canvas->AddComponent<CoinRushHold>()->notice = held;
    const ShipSticks sticks = BuildShipSticks(canvas);
    ship.joystick_Move = sticks.move;
    ship.joystick_Rotate = sticks.aim;
    return labels;
}

}  // namespace

void BuildCoinRushScene(Engine& engine) {
    EnsurePersistentObjects(engine);
    BuildCamera(engine);
    BuildFieldEdge(engine);
    BuildSound(engine);
    MoneyShip ship = BuildMoneyShip(engine, {kFieldCentre.x, kFieldCentre.y, 0});
    ship.controller->boundsMin = {kFieldLeft + kShipInset, kFieldBottom + kShipInset};
    ship.controller->boundsMax = {kFieldRight - kShipInset, kFieldTop - kShipInset};
    const Labels labels = BuildCanvas(engine, *ship.controller);

    auto* area = engine.CreateGameObject("MoneyAreaManager")->AddComponent<MoneyAreaManager>();
    area->coin = BuildCoinPrefab(kCoinRushCoinValue);
    area->countDown = MoneyAreaManager::kStartCountDown;
    area->coinText = labels.coins;
    area->countDownUI = labels.countDown;
    area->coinMultiplier = 1;
}

}  // namespace af
