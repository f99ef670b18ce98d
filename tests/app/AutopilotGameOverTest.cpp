// The autopilot at the end of a run: it waits for the panel's count-up, then restarts, and every third
// game over goes back to the menu instead; in the real game both ways lead to a new run, and the report
// carries what each run banked.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/RunReport.h"
#include "content/Scenes.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "support/LogCapture.h"
#include "support/RealGame.h"
#include "support/ScriptedAdNetwork.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

class PilotAtGameOver : public ::testing::Test {
protected:
    PilotAtGameOver() {
        PlayerPrefs::SetBackend(&store);
        Screen::SetSize(1920, 1080);
        Input::SetDevice(&device);
        engine.GetSystem<UISystem>();
        hud = BuildGameplayHud(engine);
        hud.restartButton->AddListener([this] { pressed.push_back("Restart"); });
        hud.menuButton->AddListener([this] { pressed.push_back("Menu"); });
        pilot = &InstallAutopilot(engine, device);
    }
    ~PilotAtGameOver() override {
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
    }
    // A fresh run controller in its game over, its panel up; the count-up is left to the test.
    GameManager* Over() {
        auto* run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
        run->enabled = false;
        run->deadScreen = hud.deadScreen;
        run->gameState = GameState::GAMEOVER;
        hud.deadScreen->SetActive(true);
        if (previous) previous->gameObject->SetActive(false);
        previous = run;
        GameManager::singleton.Reset(run);
        return run;
    }
    void RunFor(double seconds) {
        const double until = engine.time.time + seconds;
        while (engine.time.time < until) engine.Step(1.0 / 60);
    }
    // The double-score button raises the ad overlay as the offer leaves it: failed, or still waiting.
    void OfferLeavesOverlay(bool failed) {
        hud.doubleScoreButton->AddListener([this, failed] {
            pressed.push_back("DoubleScore");
            hud.ui->loadingAdRoot->SetActive(true);
            hud.ui->loadingAd->SetActive(!failed);
            hud.ui->failToLoad->SetActive(failed);
        });
    }
    // An overlay button that records its press and, if it is a way out, takes the overlay down.
    void Records(Button* button, const std::string& name, bool closesOverlay) {
        button->AddListener([this, name, closesOverlay] {
            pressed.push_back(name);
            if (closesOverlay) hud.ui->loadingAdRoot->SetActive(false);
        });
    }
    // Two game overs in turn, each stepped until it ends in a restart (the fixture's restart reopens
    // nothing), or for ten seconds at the most.
    void TwoGameOversToRestart() {
        for (int i = 0; i < 2; ++i) {
            Over()->endOfRun.countUpDone = true;
            const size_t before = pressed.size();
            for (int f = 0; f < 600 && (pressed.size() == before || pressed.back() != "Restart"); ++f)
                engine.Step(1.0 / 60);
        }
    }

    MemorySettingsStore store;
    ScriptedInputDevice device;
    Engine engine;
    GameplayHud hud;
    Autopilot* pilot = nullptr;
    GameManager* previous = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(PilotAtGameOver, WaitsForTheCountUpThenRestartsAndEveryThirdTimeGoesToTheMenu) {
    pilot->tryDoubleScore = false;
    GameManager* run = Over();
    RunFor(5);
    EXPECT_TRUE(pressed.empty()) << "nothing is pressed while the reward counts up";
    EXPECT_FALSE(pilot->finished());
    run->endOfRun.countUpDone = true;
    RunFor(pilot->restartDelay - 0.1);
    EXPECT_TRUE(pressed.empty());
    RunFor(0.3);
    ASSERT_EQ(pressed, std::vector<std::string>{"Restart"});

    for (int i = 0; i < 5; ++i) {
        Over()->endOfRun.countUpDone = true;
        RunFor(pilot->restartDelay + 0.3);
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"Restart", "Restart", "Menu", "Restart", "Restart", "Menu"}));
    EXPECT_EQ(pilot->gameOversSeen(), 6);
}

TEST_F(PilotAtGameOver, TheSecondGameOverAsksForDoubleScoreRetriesOnceThenClosesAndRestarts) {
    OfferLeavesOverlay(/*failed=*/true);
    Records(hud.retryAdButton, "Retry", /*closesOverlay=*/false);
    Records(hud.closeAdButton, "Close", /*closesOverlay=*/true);
    TwoGameOversToRestart();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Restart", "DoubleScore", "Retry", "Close", "Restart"}));
}

// A network that never answers: the pilot gives up the wait by the overlay's CANCEL, as a player
// would, and goes on to restart instead of ending the career there.
TEST_F(PilotAtGameOver, AnOfferNobodyAnswersIsCancelledAndTheRunRestarts) {
    pilot->offerPatienceSeconds = 0;
    OfferLeavesOverlay(/*failed=*/false);  // waiting, and nothing ever comes
    Records(hud.cancelAdButton, "Cancel", /*closesOverlay=*/true);
    TwoGameOversToRestart();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Restart", "DoubleScore", "Cancel", "Restart"}));
    EXPECT_FALSE(pilot->finished());
}

TEST_F(PilotAtGameOver, AGameOverFrozenAtTimeScaleZeroFinishesAfterItsFrames) {
    Over();
    engine.time.timeScale = 0;
    pilot->stuckFrames = 100;
    for (int i = 0; i < 90; ++i) engine.Step(1.0 / 60);
    EXPECT_FALSE(pilot->finished());
    for (int i = 0; i < 20; ++i) engine.Step(1.0 / 60);
    EXPECT_TRUE(pilot->finished());
}

// ---------------------------------------------------------------- the real game

TEST(PilotEndsRuns, RestartsTwiceThenPassesTheMenuAndTheReportAddsUp) {
    test::LogCapture log;
    test::SoundRecorder sounds;
    test::ScriptedAdNetworkScope network;  // made before the engine, so it outlasts it
    network->rewardedLoads = test::ScriptedAdNetwork::Answer::Fail;
    test::RealGame game;
    MemorySettingsStore& store = game.store;
    Screen::SetSize(1920, 1080);
    Engine& engine = game.Start(5);
    InstallAutopilot(engine, game.device);
    RunReport& report = InstallRunReport(engine, 5);
    report.measureFrames = false;
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kMainMenu));

    std::vector<int> scenesSeen;
    int ended = 0;
    while (report.runs().size() < 4 && engine.time.time < 120) {
        engine.Step(1.0 / 60);
        if (scenesSeen.empty() || scenesSeen.back() != engine.activeSceneIndex())
            scenesSeen.push_back(engine.activeSceneIndex());
        GameManager* run = GameManager::singleton.get();
        // Each run is cut short after a few seconds of play, its ship lost as the last life takes it:
        // the pilot's part is what follows.
        if (ended < 3 && run && run->gameState == GameState::PLAY &&
            engine.time.time - report.runs().back().startedAt > 4) {
            engine.Destroy(run->playerPos.get());
            run->GameOver();
            ++ended;
        }
    }

    // menu -> loading -> run -> restart -> run -> (the double-score offer fails twice) restart -> run ->
    // menu via the loading scene -> loading -> run (the pilot starts each run from the level map).
    EXPECT_EQ(scenesSeen, (std::vector<int>{scenes::kMainMenu, scenes::kLoading, scenes::kGameplay,
                                            scenes::kLoading, scenes::kMainMenu, scenes::kLoading,
                                            scenes::kGameplay}));
    ASSERT_EQ(report.runs().size(), 4u);
    EXPECT_EQ(report.gameOvers(), 3);
    int banked = 0;
    for (int i = 0; i < 3; ++i) {
        const RunReport::Run& r = report.runs()[size_t(i)];
        EXPECT_TRUE(r.end.banked);
        EXPECT_EQ(r.end.coinsBanked, r.end.scoreBonus + r.end.killBonus + r.end.coinBonus);
        banked += r.end.coinsBanked;
    }
    EXPECT_EQ(store.GetInt("coins", 0), banked);
    EXPECT_EQ(store.GetInt("gamePlay", 0), 3);
    EXPECT_EQ(report.runs()[1].end.doubleScoreOffers, 2) << "asked, failed, retried once";
    EXPECT_FALSE(report.runs()[1].end.doubleScoreGranted);
}

}  // namespace
}  // namespace af
