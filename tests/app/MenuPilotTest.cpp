// The autopilot from the main menu: it tours the menu with keys and taps, opens the level map, picks
// the highest playable planet, starts the run from the dialog, and the report's screen log and menu
// statistics follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/AutopilotShopper.h"
#include "app/ScreenLog.h"
#include "content/Scenes.h"
#include "menu/MainCanvasScript.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "run/GameManager.h"
#include "support/LogCapture.h"
#include "support/RealGame.h"

namespace af {
namespace {

std::vector<std::string> ScreensSeen(const ScreenLog& log) {
    std::vector<std::string> names;
    for (const ScreenLog::Visit& v : log.visits()) names.push_back(v.screen);
    return names;
}

TEST(MenuPilot, ToursTheMenuThenStartsARunAtTheHighestCheckpoint) {
    test::LogCapture capture;
    test::RealGame game;
    PlayerPrefs::SetInt("highestLevelPlayable", 16);
    PlayerPrefs::SetInt("enemyKill", 4321);
    PlayerPrefs::SetInt("coins", 5000);
    AudioBackend::Install(std::make_unique<RecordingAudioBackend>());
    Screen::SetSize(1920, 1080);
    Engine& engine = game.Start(1);
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kMainMenu));
    Autopilot& pilot = InstallAutopilot(engine, game.device);
    AutopilotShopper& shopper = InstallAutopilotShopper(engine);
    ScreenLog& log = engine.GetSystem<ScreenLog>();
    ASSERT_TRUE(game.StepUntilARun(40)) << "no run started from the menu";
    engine.Step(1.0 / 60);
    EXPECT_EQ(GameManager::singleton->level, 16);
    EXPECT_EQ(pilot.menuPilot().visits(), 1);
    EXPECT_EQ(shopper.visits(), 1);
    const std::vector<std::string> expected = {"MainMenu", "Settings", "MainMenu",     "Shop",         "MainMenu",
                                               "LevelSelect", "LevelDialog", "LoadingScene", "Gameplay"};
    EXPECT_EQ(ScreensSeen(log), expected);
    ASSERT_EQ(log.menuStatistics().size(), 1u);
    EXPECT_TRUE(log.menuStatistics()[0].matches());
    EXPECT_EQ(log.menuStatistics()[0].shown[1], "4,321");
    EXPECT_FALSE(shopper.purchases().empty());
    EXPECT_LT(PlayerPrefs::GetInt("coins", 0), 5000);
}

TEST(MenuPilot, ComesBackToTheMenuAfterItsRunsAndTheStatisticsThenMatchTheStore) {
    test::LogCapture capture;
    test::RealGame game;
    MemorySettingsStore& store = game.store;
    AudioBackend::Install(std::make_unique<RecordingAudioBackend>());
    Screen::SetSize(1920, 1080);
    Engine& engine = game.Start(2);
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kMainMenu));
    Autopilot& pilot = InstallAutopilot(engine, game.device);
    pilot.menuEvery = 1;  // every game over goes back to the menu
    ScreenLog& log = engine.GetSystem<ScreenLog>();
    int ended = 0;
    while (engine.time.time < 150 && log.menuStatistics().size() < 3) {
        engine.Step(1.0 / 60);
        // Each run is cut short after a few seconds of play: its last life is lost.
        GameManager* run = GameManager::singleton.get();
        if (run && run->gameState == GameState::PLAY && run->totalEnemyKills >= 3) {
            engine.Destroy(run->playerPos.get());
            run->GameOver();
            ++ended;
        }
    }
    ASSERT_EQ(log.menuStatistics().size(), 3u) << "the pilot did not come back to the menu twice";
    EXPECT_EQ(pilot.menuPilot().visits(), 3);
    for (const ScreenLog::MenuStatistics& s : log.menuStatistics()) EXPECT_TRUE(s.matches());
    // Two banked runs by the third visit, with their kills.
    EXPECT_EQ(log.menuStatistics()[2].shown[5], "2");
    EXPECT_EQ(log.menuStatistics()[2].stored[1], std::to_string(store.GetInt("enemyKill", 0)));
    EXPECT_GE(store.GetInt("enemyKill", 0), 6);
    // Later visits skip the tour: straight to the map.
    const std::vector<std::string> seen = ScreensSeen(log);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Settings"), 1);
    EXPECT_GE(std::count(seen.begin(), seen.end(), "LevelDialog"), 2);
}

}  // namespace
}  // namespace af
