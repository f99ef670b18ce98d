#include "content/scenes/MainMenuScene.h"

#include <vector>

#include "content/art/SpriteNames.h"
#include "content/data/MenuLinksAsset.h"
#include "content/scenes/GalaxyMaps.h"
#include "content/scenes/MenuScreens.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/StarfieldBackdrop.h"
#include "content/sound/SoundBank.h"
#include "content/ui/WidgetKit.h"
#include "menu/GalaxyScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/RectTransform.h"
#include "run/AudioManager.h"
#include "run/MainCameraScript.h"

namespace af {

namespace {

using namespace ui;

// The menu's source runs at 0.3 and its gain makes that the full mix: the music at its own level, as
// loud as a run's.
constexpr float kMenuMusicVolume = 0.3f;

PostProcessVolume* BuildCamera(Engine& engine) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 12;
    auto* volume = cam->AddComponent<PostProcessVolume>();
    // The saved quality is put into effect as the scene opens, as in a run.
    cam->AddComponent<MainCameraScript>();
    auto* backdrop = engine.CreateGameObject("Backdrop")->AddComponent<StarfieldBackdrop>();
    backdrop->view.Reset(cam);
    backdrop->tileSize = 12;
    backdrop->BuildGrid(Art(sprites::kBackdrop), 3, 2, Color::FromRGBA8(70, 70, 90), -100);
    backdrop->BuildNebula(Art(sprites::kNebula), -99);
    return volume;
}

void BuildSound(Engine& engine) {
    GameObject* o = engine.CreateGameObject("AudioManager");
    auto* source = o->AddComponent<AudioSource>();
    static const ClipRef music = SceneMusic(MusicTrack::Menu);
    source->clip = music;
    source->loop = true;
    source->SetVolume(kMenuMusicVolume);
    source->SetOutputGain(1 / kMenuMusicVolume);
    o->AddComponent<AudioManager>()->sfx = SoundEffectTable();
}

// A black cover over everything that the "FadeOut" trigger brings up before a run's loading screen.
Animator* BuildFade(GameObject* canvas) {
    GameObject* o = Fill(canvas, "Fade");
    auto* group = o->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    AddPicture(o, "", {0, 0, 0, 1}, true);
    auto* animator = o->AddComponent<Animator>();
    AnimationClip fade = AnimationClip::Fade("FadeOut", 0, 1, 1.2f);
    auto fadeTo = fade.apply;
    fade.apply = [fadeTo](GameObject& target, float t) {
        fadeTo(target, t);
        // Once it starts, the cover also takes every press: the run is on its way.
        if (CanvasGroup* g = target.GetComponent<CanvasGroup>()) g->blocksRaycasts = true;
    };
    animator->clips.push_back(fade);
    return animator;
}

}  // namespace

GameObject* ScreenRoot(const MenuBuild& b, const char* name) {
    GameObject* screen = Fill(b.canvas, name);
    screen->GetComponent<RectTransform>()->transformUnits = {100, 50};
    auto* scope = screen->AddComponent<FocusScope>();
    scope->onBack = b.Call([](MainCanvasScript& m) { m.BackToMenu(); });
    return screen;
}

void BuildMainMenuScene(Engine& engine) {
    EnsurePersistentObjects(engine);
    PostProcessVolume* volume = BuildCamera(engine);
    BuildSound(engine);

    GameObject* canvas = engine.CreateGameObject("MainCanvas");
    canvas->AddComponent<Canvas>();
    auto* menu = canvas->AddComponent<MainCanvasScript>();
    menu->volume = volume;
    menu->links = LoadMenuLinks();
    menu->mapTemplates = BuildGalaxyMapTemplates();
    const MenuBuild b{canvas, menu};

    // Later siblings draw on top: the level select slides up over the main menu, the shop and the
    // settings slide across it, the fade covers them all.
    menu->mainMenuGO = BuildMainMenuScreen(b);
    menu->levelSelectGO = BuildLevelSelectScreen(b);
    menu->shopMenuGO = BuildMenuShopScreen(b);
    menu->settingsMenuGO = BuildSettingsScreen(b);
    BuildRewardOverlay(b);
    menu->fadeAnimator = BuildFade(canvas);

    // The other screens wait off-screen, hidden, until opened.
    menu->levelSelectGO->transform.localPosition = {0, -50, 0};
    menu->shopMenuGO->transform.localPosition = {100, 0, 0};
    menu->settingsMenuGO->transform.localPosition = {-100, 0, 0};
    menu->levelSelectGO->SetActive(false);
    menu->shopMenuGO->SetActive(false);
    menu->settingsMenuGO->SetActive(false);
}

}  // namespace af
