// The real gameplay scene's end-of-run controls: RESTART, MENU, 2x SCORE and RETRY on the game-over
// panel and its advertisement overlay, and QUIT TO MENU on the pause panel, each reaching its operation.
#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "progress/ApplicationManager.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

// The constructor already opens gameplay at stage 2 and steps one frame, so each test begins
// inside a live run.
class GameOverControlsTest : public ::testing::Test {
protected:
    GameOverControlsTest() {
        PlayerPrefs::SetBackend(&store);
        RegisterScenes(engine);
        // Gives the main menu's number and name a scene with a single object, so these tests need
        // nothing from the real menu.
        engine.RegisterScene(scenes::kMainMenu, scenes::kMainMenuName, [](Engine& e) { e.CreateGameObject("Menu"); });
        EnsurePersistentObjects(engine);
        ApplicationManager::GetInstance()->selectedLevel = 2;
        engine.LoadSceneNow(scenes::kGameplay);
        engine.Step(1.0 / 60);
        run = GameManager::singleton.get();
    }
    ~GameOverControlsTest() override { PlayerPrefs::SetBackend(nullptr); }
    // The reference points into the open scene, so look the button up again after every load.
    Button& Named(const std::string& name) {
        GameObject* o = engine.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<Button>();
    }
    void Frame() { engine.Step(1.0 / 60); }

    test::LogCapture log;
    MemorySettingsStore store;
    test::SoundRecorder sounds;
    Engine engine;
    // Points into the open scene and does not follow a reload; fetch it from the singleton again
    // after one.
    GameManager* run = nullptr;
};

TEST_F(GameOverControlsTest, RestartReopensTheRun) {
    // The scene number is the same before and after a restart, so it cannot prove a reload. This
    // reference can: it turns false once the old manager is destroyed.
    Ref<GameManager> old(run);
    run->GameOver();
    ASSERT_TRUE(Named("Restart").Click());
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kGameplay);
    EXPECT_FALSE(old) << "the scene was opened again";
}

TEST_F(GameOverControlsTest, MenuAndQuitToMenuGoThroughTheLoadingScene) {
    for (const char* control : {"Menu", "Quit"}) {
        SCOPED_TRACE(control);
        // The previous pass ended in the loading scene, so gameplay is opened afresh and `run` is
        // renewed.
        engine.LoadSceneNow(scenes::kGameplay);
        Frame();
        run = GameManager::singleton.get();
        // Each button is reached from its own panel: Menu after the run has ended, Quit while it
        // is paused.
        if (std::string(control) == "Menu") run->GameOver();
        else ASSERT_TRUE(Named("Pause").Click());
        ASSERT_TRUE(Named(control).Click());
        Frame();
        EXPECT_EQ(engine.activeSceneIndex(), scenes::kLoading);
    }
    EXPECT_EQ(store.GetInt("gamePlay", 0), 2);
}

TEST_F(GameOverControlsTest, DoubleScoreAndRetryStartTheOffer) {
    run->GameOver();
    UIManager* ui = UIManager::instance.get();
    ASSERT_TRUE(Named("DoubleScore").Click());
    EXPECT_TRUE(ui->loadingAdRoot->activeSelf());
    // Sets the failed state by hand, so Retry is tried without waiting for a real advertisement to
    // fail.
    ui->loadingAd->SetActive(false);
    ui->failToLoad->SetActive(true);  // as a failed load leaves it
    ASSERT_TRUE(Named("Retry").Click());
    EXPECT_TRUE(ui->loadingAdRoot->activeSelf());
}

TEST_F(GameOverControlsTest, TheOverlayLeavesByCancelCloseOrEscape) {
    ScriptedInputDevice keys;
    Input::SetDevice(&keys);
    engine.GetSystem<UISystem>();
    run->GameOver();
    UIManager* ui = UIManager::instance.get();
    // All three ways share one run: each returns to the game-over panel, from which the next pass
    // can open the overlay again.
    for (const char* way : {"Cancel", "Close", "Escape"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Named("DoubleScore").Click());
        if (std::string(way) == "Close") {
            ui->loadingAd->SetActive(false);
            ui->failToLoad->SetActive(true);  // as a failed load leaves it
        }
        ASSERT_TRUE(ui->loadingAdRoot->activeSelf());
        if (std::string(way) == "Escape") {
            // Unlike a click, a key is only noticed during a step, so it is held for one frame.
            // The common frame after it would bring out a scene change if the same press had also
            // left the panel.
            keys.SetKey(KeyCode::Escape, true);
            Frame();
            keys.SetKey(KeyCode::Escape, false);
        } else {
            ASSERT_TRUE(Named(way).Click());
        }
        Frame();
        EXPECT_FALSE(ui->loadingAdRoot->activeSelf());
        EXPECT_EQ(engine.activeSceneIndex(), scenes::kGameplay) << "still on the game-over panel";
    }
    // `keys` is local to this test, so the global pointer to it is cleared before it goes out of
    // scope.
    Input::SetDevice(nullptr);
}

}  // namespace
}  // namespace af
