/*
 * Turns the state of the menu and run singletons into a screen name at the end of each frame and
 * keeps two logs for the report. A visit is appended only when the name differs from the last one,
 * so a screen that stays up gives one entry. When a new menu object appears, its six labels are
 * copied once beside the stored values, on a later frame than the one that first saw it. Json
 * writes both logs out without changing them.
 */
#include "app/ScreenLog.h"

#include <cmath>

#include "menu/MainCanvasScript.h"
#include "platform/math/NumberFormat.h"
#include "progress/SaveManager.h"
#include "run/GameManager.h"

namespace af {

namespace {

bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

// The checks run from front to back: the overlay, a pending transition, then the active panels,
// with the main menu as what remains.
std::string MenuScreen(const MainCanvasScript& m) {
    // A reward flow's overlay covers whatever screen it was started from.
    if (Shown(m.loadingAdRoot)) return Shown(m.failToLoad) ? "AdFailed" : "AdLoading";
    // A screen counts from the press that opens it.
    switch (m.targetAction) {
        case TransitionAction::BackToMenu: return "MainMenu";
        case TransitionAction::ShopMenu: return "Shop";
        case TransitionAction::SettingsMenu: return "Settings";
        case TransitionAction::LevelSelectionMenu: return "LevelSelect";
        case TransitionAction::DoNothing: break;
    }
    if (Shown(m.levelSelectGO)) return Shown(m.levelSelectionModal) ? "LevelDialog" : "LevelSelect";
    if (Shown(m.settingsMenuGO)) return "Settings";
    if (Shown(m.shopMenuGO)) return "Shop";
    return "MainMenu";
}

double Rounded(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

std::string ScreenLog::CurrentScreen(Engine& engine) {
    if (MainCanvasScript* menu = MainCanvasScript::instance.get()) return MenuScreen(*menu);
    if (GameManager* run = GameManager::singleton.get()) {
        // Game over is tested before the time scale, so a run that ends with time stopped is not
        // logged as paused.
        if (run->gameState == GameState::GAMEOVER) return "GameOver";
        return engine.time.timeScale == 0 ? "Paused" : "Gameplay";
    }
    return engine.activeSceneName();
}

void ScreenLog::EndFrame(Engine&) {
    const std::string screen = CurrentScreen(engine_);
    if (visits_.empty() || visits_.back().screen != screen) visits_.push_back({screen, engine_.time.time});
    MainCanvasScript* menu = MainCanvasScript::instance.get();
    if (!menu || checkedMenu_.get() == menu) return;
    // A scene opened at the end of this frame has not had its first frame yet (the labels are filled
    // then): look at it on the next one.
    if (seenMenu_.get() != menu) {
        seenMenu_.Reset(menu);
        return;
    }
    CheckStatistics(*menu);
}

void ScreenLog::CheckStatistics(MainCanvasScript& menu) {
    const SaveManager* save = SaveManager::GetInstance();
    // Returning before checkedMenu_ is set leaves the check open, so it is tried again on the next
    // frame.
    if (!save) return;
    checkedMenu_.Reset(&menu);
    MenuStatistics s;
    s.at = engine_.time.time;
    // The two lists are compared position by position, so the order here must match the stored
    // values below; a missing label adds an empty string to keep the places aligned.
    for (const Ref<Text>* label : {&menu.hiScoreText, &menu.enemyKillsText, &menu.bossKillsText, &menu.maxStageText,
                                   &menu.maxCheckpointText, &menu.totalGameplayText})
        s.shown.push_back(*label ? (*label)->text : "");
    s.stored = {FormatN0(save->highScoreValue()),      FormatN0(save->totalEnemyKills()),
                FormatN0(save->totalBossKills()),      FormatN0(save->highestLevelPlayed()),
                FormatN0(save->highestLevelPlayable()), FormatN0(save->totalGameplay())};
    statistics_.push_back(std::move(s));
}

nlohmann::ordered_json ScreenLog::Json() const {
    nlohmann::ordered_json screens = nlohmann::ordered_json::array();
    for (const Visit& v : visits_) screens.push_back({{"screen", v.screen}, {"at", Rounded(v.at)}});
    nlohmann::ordered_json menus = nlohmann::ordered_json::array();
    for (const MenuStatistics& s : statistics_)
        menus.push_back({{"at", Rounded(s.at)}, {"shown", s.shown}, {"stored", s.stored}, {"matchesStore", s.matches()}});
    return {{"screens", screens}, {"menuStatistics", menus}};
}

}  // namespace af
