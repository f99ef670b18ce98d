/*
 * Runs the menu as a small state machine. Opening a screen, or going back, shows it and sets
 * targetAction; Transition then slides the screens a little each frame, and on arrival hides what
 * was left behind and returns to DoNothing. The galaxy map is cloned once in Start and renumbered
 * each time the level select opens. A chosen stage waits in selectedLevel until PlayLevel copies
 * it to the ApplicationManager, and a timed routine opens the loading scene. Settings go to the
 * save and take effect in the same call.
 */
#include "menu/MainCanvasScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/GalaxyScript.h"
#include "menu/PlayerSettings.h"
#include "menu/ShipShowcase.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/NumberFormat.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "run/GameplayLinks.h"
#include "services/GameService.h"

namespace af {

Ref<MainCanvasScript> MainCanvasScript::instance;

namespace {

// The scene numbers this menu opens (the scene table's own).
constexpr int kLoadingScene = 1;

constexpr Vector3 kHome{0, 0, 0};
constexpr Vector3 kShopAway{100, 0, 0};
constexpr Vector3 kSettingsAway{-100, 0, 0};
constexpr Vector3 kLevelSelectAway{0, -50, 0};

// The reveal: the map fades in by this much every step.
constexpr float kRevealAlphaStep = 0.08f;

void Show(const Ref<GameObject>& o, bool shown) { gameplay::SetShown(o, shown); }

bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

void Place(const Ref<GameObject>& o, Vector3 at) {
    if (GameObject* g = o.get()) g->transform.localPosition = at;
}

// A missing screen reads as the origin, which BackToMenu takes for a main menu already home.
Vector3 At(const Ref<GameObject>& o) { return o ? o->transform.localPosition : Vector3{}; }

// One frame's slide: a fixed share of the way, not scaled by the frame's length.
void Slide(const Ref<GameObject>& o, Vector3 target, float t) {
    if (GameObject* g = o.get()) {
        const Vector3 p = g->transform.localPosition;
        g->transform.localPosition = p + (target - p) * t;
    }
}

// A slide only nears its target, so arrival is tested on rounded positions. From 100 with a share
// of 0.25, the distance goes 75, 56.25 and so on, and after 27 frames is about 0.04, which rounds
// to 0.
double Rounded(float v) { return RoundHalfEven(double(v), 1); }

void SetLabel(const Ref<Text>& label, const std::string& text) { gameplay::SetText(label, text); }

}  // namespace

// ---------------------------------------------------------------- life

void MainCanvasScript::Awake() {
    // Each visit to the menu scene brings its own menu; the one of an unloaded visit reads as gone.
    if (!instance) instance.Reset(this);
}

void MainCanvasScript::Start() {
    CloneMap();
    FillStatistics();
    // Both pointers lead into the volume and own nothing, so they must not be used once it is
    // gone. SetGraphicSetting touches them only after checking the volume, and before this point
    // it finds them null.
    if (PostProcessVolume* v = volume.get()) {
        bloom = &v->bloom;
        lensDistortion = &v->lensDistortion;
    }
}

void MainCanvasScript::CloneMap() {
    const SaveManager* save = SaveManager::GetInstance();
    int id = save ? save->currentMapId() : 0;  // an odd stored id reads as 0 (and is logged)
    if (id < 0 || id >= int(mapTemplates.size())) {
        Debug::Log("MainCanvasScript: no map template " + std::to_string(id) + "; showing the first map");
        id = 0;
    }
    GameObject* screen = levelSelectGO.get();
    // Emptiness is tested first: with no templates the id has just been set to 0, which would
    // still index past the end.
    if (mapTemplates.empty() || !mapTemplates[size_t(id)] || !screen) {
        Debug::Log("MainCanvasScript: the level select screen has no map to show");
        return;
    }
    GameObject* map = engine().Instantiate(mapTemplates[size_t(id)], {0, 0, 0}, 0, screen);
    // Puts the map on the screen's own origin, so it travels with levelSelectGO as that slides in.
    map->transform.localPosition = {0, 0, 0};
    // First child, so the screen's own controls draw over the map.
    map->SetAsFirstSibling();
    currentMap.Reset(map);
}

void MainCanvasScript::FillStatistics() {
    const SaveManager* save = SaveManager::GetInstance();
    // Without a save the labels keep whatever text they already have.
    if (!save) return;
    SetLabel(enemyKillsText, FormatN0(save->totalEnemyKills()));
    SetLabel(hiScoreText, FormatN0(save->highScoreValue()));
    SetLabel(bossKillsText, FormatN0(save->totalBossKills()));
    SetLabel(maxStageText, FormatN0(save->highestLevelPlayed()));
    SetLabel(maxCheckpointText, FormatN0(save->highestLevelPlayable()));
    SetLabel(totalGameplayText, FormatN0(save->totalGameplay()));
}

// Null when no map was cloned or its root has no GalaxyScript, so callers must check.
GalaxyScript* MainCanvasScript::galaxy() const {
    GameObject* map = currentMap.get();
    return map ? map->GetComponent<GalaxyScript>() : nullptr;
}

// ---------------------------------------------------------------- every frame

void MainCanvasScript::Update() {
    if (Input::GetKeyDown(KeyCode::F)) StartReveal();
    Transition();
}

void MainCanvasScript::Transition() {
    // A share above 1 would overshoot and a negative one would move away from the target. At 0
    // nothing moves and the action does not finish.
    const float t = std::clamp(lerpSpeed, 0.f, 1.f);
    switch (targetAction) {
        case TransitionAction::DoNothing:
            return;
        case TransitionAction::BackToMenu: {
            Slide(mainMenuGO, kHome, t);
            // The leaving screen is recognised by its active flag, with the level select as the
            // fallback.
            if (Shown(shopMenuGO))
                Slide(shopMenuGO, kShopAway, t);
            else if (Shown(settingsMenuGO))
                Slide(settingsMenuGO, kSettingsAway, t);
            else
                Slide(levelSelectGO, kLevelSelectAway, t);
            const Vector3 p = At(mainMenuGO);
            // Both axes count, because the main menu comes home sideways from the shop or settings
            // but vertically from the level select.
            if (Rounded(p.x) == 0 && Rounded(p.y) == 0) {
                targetAction = TransitionAction::DoNothing;
                Show(shopMenuGO, false);
                Show(settingsMenuGO, false);
                Show(levelSelectGO, false);
            }
            return;
        }
        case TransitionAction::ShopMenu:
            Slide(mainMenuGO, {-100, 0, 0}, t);
            Slide(shopMenuGO, kHome, t);
            if (Rounded(At(mainMenuGO).x) <= -100) {
                targetAction = TransitionAction::DoNothing;
                Show(mainMenuGO, false);
            }
            return;
        case TransitionAction::SettingsMenu:
            Slide(mainMenuGO, {100, 0, 0}, t);
            Slide(settingsMenuGO, kHome, t);
            // Arrival is read from the settings screen here, not from the main menu as in the
            // other cases. It comes from -100, so a last remainder of -0.04 rounds to minus zero,
            // which still passes.
            if (Rounded(At(settingsMenuGO).x) >= 0) {
                targetAction = TransitionAction::DoNothing;
                Show(mainMenuGO, false);
            }
            return;
        case TransitionAction::LevelSelectionMenu:
            Slide(mainMenuGO, {0, 50, 0}, t);
            Slide(levelSelectGO, kHome, t);
            if (Rounded(At(mainMenuGO).y) >= 50) {
                targetAction = TransitionAction::DoNothing;
                Show(mainMenuGO, false);
            }
            return;
    }
}

// ---------------------------------------------------------------- screens

void MainCanvasScript::BackToMenu() {
    PlayButtonSound();
    // Not moved: it slides home from wherever it was left.
    Show(mainMenuGO, true);
    if (ShipShowcase* ship = shipShowcase.get()) ship->Dress();
    // The side screen is left active: Transition needs that flag to choose what to slide away, and
    // hides it on arrival.
    targetAction = TransitionAction::BackToMenu;
}

void MainCanvasScript::OpenShopMenu() {
    PlayButtonSound();
    // Placed before it is shown, so it always enters from the side and does not flash up where the
    // last slide left it.
    Place(shopMenuGO, kShopAway);
    Show(shopMenuGO, true);
    targetAction = TransitionAction::ShopMenu;
}

void MainCanvasScript::OpenSettingsMenu() {
    PlayButtonSound();
    Place(settingsMenuGO, kSettingsAway);
    Show(settingsMenuGO, true);
    targetAction = TransitionAction::SettingsMenu;
}

void MainCanvasScript::OpenLevelSelectMenu() {
    PlayButtonSound();
    Place(levelSelectGO, kLevelSelectAway);
    Show(levelSelectGO, true);
    const SaveManager* save = SaveManager::GetInstance();
    // The planets are renumbered before the focus is chosen, because FocusOnLastPlayable goes by
    // which buttons are interactable. A highest checkpoint of 256 numbers the map from 201.
    if (GalaxyScript* map = galaxy()) {
        map->set_StartingLevel(StartingLevelFor(save ? save->highestLevelPlayable() : 1));
        FocusOnLastPlayable(*map);
    }
    targetAction = TransitionAction::LevelSelectionMenu;
    // The flag is cleared only at the end of NewMapReveal, so a reveal cut short plays again at
    // the next opening.
    if (save && save->showUnlockMap() == 1) StartReveal();
}

// Keys and pads start on the furthest planet the player can play, the one most often wanted.
void MainCanvasScript::FocusOnLastPlayable(GalaxyScript& map) {
    FocusScope* scope = levelSelectGO ? levelSelectGO->GetComponent<FocusScope>() : nullptr;
    if (!scope) return;
    // There is no early exit: the last interactable button in list order wins, which is the
    // highest stage because stages rise with the index. If none is interactable, firstFocus stays
    // as it was.
    for (const Ref<PlanetScript>& p : map.planets)
        if (PlanetScript* planet = p.get(); planet && planet->selectLevelButton && planet->selectLevelButton->interactable)
            scope->firstFocus = planet->selectLevelButton;
}

// ---------------------------------------------------------------- settings

void MainCanvasScript::SetGraphicSetting(int qualityLevel) {
    // An unknown level is dropped whole, so nothing is applied or stored.
    if (qualityLevel < 0 || qualityLevel >= QualitySettings::kLevels) return;
    QualitySettings::SetQualityLevel(qualityLevel);
    if (PostProcessVolume* v = volume.get()) {
        // Level 0 turns the volume off, level 1 runs it without bloom and lens distortion, and
        // level 2 runs it with both.
        v->enabled = qualityLevel > 0;
        // Low leaves bloom and lens distortion as they were; the volume is off as a whole.
        if (qualityLevel > 0 && bloom && lensDistortion) bloom->enabled = lensDistortion->enabled = qualityLevel == 2;
    }
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->doParticle = qualityLevel > 0;
    if (SaveManager* save = SaveManager::GetInstance()) save->set_graphicsQuality(qualityLevel);
}

void MainCanvasScript::SetMusicVolume(float level) {
    SaveManager* save = SaveManager::GetInstance();
    // The clamp below would let NaN through, since its comparisons are all false, so non-finite
    // levels are refused first.
    if (!save || !std::isfinite(level)) return;
    save->set_musicVolume(std::clamp(level, 0.f, 1.f));
    ApplySoundLevels(*save);
}

void MainCanvasScript::SetEffectsVolume(float level) {
    SaveManager* save = SaveManager::GetInstance();
    if (!save || !std::isfinite(level)) return;
    save->set_effectsVolume(std::clamp(level, 0.f, 1.f));
    ApplySoundLevels(*save);
}

void MainCanvasScript::SetFullScreen(bool fullScreen) {
    SaveManager* save = SaveManager::GetInstance();
    if (!save) return;
    save->set_fullScreen(fullScreen ? 1 : 0);
    ApplyScreenMode(*save);
}

void MainCanvasScript::ChangeTutorialPage(bool goNext) {
    if (pageGOs.empty()) return;
    // The page index is a public field, so it is brought into range before it is used on the list.
    currentTutorialPage = std::clamp(currentTutorialPage, 0, int(pageGOs.size()) - 1);
    Show(pageGOs[size_t(currentTutorialPage)], false);
    // At either end the index stays put, and the page hidden above is simply shown again.
    if (goNext && currentTutorialPage < int(pageGOs.size()) - 1) ++currentTutorialPage;
    if (!goNext && currentTutorialPage > 0) --currentTutorialPage;
    Show(pageGOs[size_t(currentTutorialPage)], true);
}

void MainCanvasScript::GoToDiscord() { Application::OpenURL(links.chatInvite); }
void MainCanvasScript::GoToYoutube() { Application::OpenURL(links.video); }
void MainCanvasScript::GoToFeedback() { Application::OpenURL(links.feedbackForm); }

void MainCanvasScript::OnButtonShowLeaderboard() {
    if (GameService* service = GameService::instance.get()) service->ShowLeaderBoardUI();
}

// ---------------------------------------------------------------- level map

void MainCanvasScript::ShowLevelSelectionModal(int level) {
    PlayButtonSound();
    Show(levelSelectionModal, true);
    const SaveManager* save = SaveManager::GetInstance();
    // The advertisement button is offered only while the stored multiplier count is below 1, or
    // when there is no save to ask.
    if (Button* ads = playSelectedLevelWithAdsButton.get())
        ads->gameObject->SetActive(!save || save->scoreMultiplierAdsCount() < 1);
    selectedLevel = level;
    SetLabel(selectedLevelNumberText, "Level " + std::to_string(level));
}

void MainCanvasScript::HideLevelSelectionModal() { Show(levelSelectionModal, false); }

void MainCanvasScript::PlayLevel() {
    PlayButtonSound();
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->selectedLevel = selectedLevel;
    StartRoutine(PlayLevelSequence());
}

Routine MainCanvasScript::PlayLevelSequence() {
    if (Animator* fade = fadeAnimator.get()) fade->SetTrigger("FadeOut");
    // Must be set before the loading scene opens, since that scene goes where this record points.
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->loadTarget = LoadTarget::Gameplay;
    co_await WaitForSeconds(kPlayLevelFade);
    SceneManager::LoadScene(kLoadingScene);
}

bool MainCanvasScript::isRevealing() const { return engine().routines.IsRunning(reveal_); }

void MainCanvasScript::StartReveal() {
    // The old routine is stopped first, or two would raise the same alpha together. The new one
    // starts again from alpha 0.
    StopRoutine(reveal_);
    reveal_ = StartRoutine(NewMapReveal());
}

Routine MainCanvasScript::NewMapReveal() {
    // Held as a Ref because the map may be destroyed during a wait; the group is checked again
    // after each one.
    Ref<CanvasGroup> group(currentMap ? currentMap->GetComponent<CanvasGroup>() : nullptr);
    if (CanvasGroup* g = group.get()) {
        g->interactable = false;
        g->alpha = 0;
    }
    Show(unlockNewMapTextAnim, true);
    co_await WaitForSeconds(0.5);
    gameplay::PlaySound(Sound::Checkpoint);
    co_await WaitForSeconds(0.5);
    // Twelve steps reach 0.96 and the thirteenth passes 1, so the fade takes about 1.3 s, and the
    // whole reveal about 3.3 s. If the group disappears, the loop ends and the rest still runs.
    while (group && group->alpha < 1) {
        group->alpha += kRevealAlphaStep;
        co_await WaitForSeconds(0.1);
    }
    co_await WaitForSeconds(1);
    if (CanvasGroup* g = group.get()) g->interactable = true;
    Show(unlockNewMapTextAnim, false);
    if (SaveManager* save = SaveManager::GetInstance()) save->set_showUnlockMap(0);
}

// ---------------------------------------------------------------- the rest

void MainCanvasScript::PlayGame() {
    // Straight to the loading screen, which goes where the handoff record already points.
    SceneManager::LoadScene(kLoadingScene);
}

void MainCanvasScript::PlayButtonSound() { gameplay::PlaySound(Sound::ButtonClick); }
void MainCanvasScript::PlayPurchaseSound() { gameplay::PlaySound(Sound::StageRaiseSecond); }

#if ASTROFRAY_DEV_BUILD
void MainCanvasScript::GetCoinTesting() {
    if (SaveManager* save = SaveManager::GetInstance()) save->set_coins(save->coins() + 10000);
}
#endif

}  // namespace af
