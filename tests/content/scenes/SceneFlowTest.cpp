// The scene table and the loading scene: every scene opens by its number and the named ones by name,
// and the loading screen stays up for 2.5 s of game time before opening the handoff record's target.
#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "content/scenes/LoadingScene.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/ApplicationManager.h"
#include "progress/LoadingSceneScript.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

// Drives a real Engine frame by frame and watches which scene is open, how much game time has
// passed and what the loading screen shows. The fixture registers the game's own scenes, and
// QuietTargets then puts empty ones in place of the three that loading can lead to. Record gives
// access to the handoff record, whose loadTarget must be set before the loading scene opens.
// TimeToSceneChange then steps until the engine leaves that scene and reports how long it took.
constexpr double kFrame = 1.0 / 60;

class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() {
        PlayerPrefs::SetBackend(&store);
        RegisterScenes(engine);
    }
    ~SceneFlowTest() override { PlayerPrefs::SetBackend(nullptr); }

    // The loading scene's targets as empty scenes, so each stays open once reached.
    void QuietTargets() {
        // Registers over the numbers RegisterScenes has already used, so it has to run after the
        // constructor and before one of these scenes is loaded. The loading scene keeps its real
        // content.
        for (int n : {scenes::kMainMenu, scenes::kGameplay, scenes::kCoinRush})
            engine.RegisterScene(n, "Target" + std::to_string(n), [](Engine& e) { e.CreateGameObject("Here"); });
    }
    // Can be called repeatedly, as in the loop over the targets: EnsurePersistentObjects makes
    // nothing new once the record exists.
    ApplicationManager& Record() {
        EnsurePersistentObjects(engine);
        return *ApplicationManager::GetInstance();
    }
    // Steps until the open scene changes; returns the game time it took from now (or -1).
    double TimeToSceneChange(double limit = 10) {
        // Both starting values are taken before the first step, so call this right after loading
        // the scene to be timed. The limit counts game time as well, so with time frozen it would
        // never be reached and only a scene change could end the loop.
        const int from = engine.activeSceneIndex();
        const double start = engine.time.time;
        while (engine.time.time - start < limit) {
            engine.Step(kFrame);
            if (engine.activeSceneIndex() != from) return engine.time.time - start;
        }
        return -1;
    }

    test::LogCapture log;
    MemorySettingsStore store;
    test::SoundRecorder sounds;
    Engine engine;
};

TEST_F(SceneFlowTest, EverySceneOpensByNumberAndTheNamedOnesByName) {
    QuietTargets();
    // QuietTargets gave these two scenes other names, so they are registered once more under the
    // names looked up below.
    engine.RegisterScene(scenes::kMainMenu, scenes::kMainMenuName, [](Engine& e) { e.CreateGameObject("Menu"); });
    engine.RegisterScene(scenes::kCoinRush, scenes::kCoinRushName, [](Engine& e) { e.CreateGameObject("Rush"); });
    // The names and numbers are written out instead of taken from the scenes constants, so
    // changing a constant makes this test fail.
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"MainMenu", 0}, {"LoadingScene", 1}, {"MONEY", 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(engine.LoadScene(c.name)) << c.name;
        // A load by name is checked after a frame has run, whereas LoadSceneNow below must have
        // switched by the time it returns.
        engine.Step(kFrame);
        EXPECT_EQ(engine.activeSceneIndex(), c.number) << c.name;
    }
    for (int n = 0; n <= 3; ++n) {
        ASSERT_TRUE(engine.LoadSceneNow(n));
        EXPECT_EQ(engine.activeSceneIndex(), n);
    }
}

TEST_F(SceneFlowTest, TheLoadingSceneOpensItsTargetAfterTwoAndAHalfSeconds) {
    QuietTargets();
    struct Case {
        LoadTarget target;
        int scene;
    } cases[] = {{LoadTarget::MainMenu, scenes::kMainMenu},
                 {LoadTarget::Gameplay, scenes::kGameplay},
                 {LoadTarget::Coins, scenes::kCoinRush}};
    for (const Case& c : cases) {
        Record().loadTarget = c.target;
        ASSERT_TRUE(engine.LoadSceneNow(scenes::kLoading));
        const double took = TimeToSceneChange();
        // The change is only seen at the end of a step, so the measured time may be off by up to
        // one frame of about 0.017 s. The extra 1e-9 absorbs rounding in the summed frame times. A
        // timeout returns -1 and fails here.
        EXPECT_NEAR(took, LoadingSceneScript::kDuration, kFrame + 1e-9) << int(c.target);
        EXPECT_EQ(engine.activeSceneIndex(), c.scene) << int(c.target);
    }
}

TEST_F(SceneFlowTest, TheLoadingTargetDefaultsToTheMainMenu) {
    QuietTargets();
    EXPECT_EQ(Record().loadTarget, LoadTarget::MainMenu);
    engine.LoadSceneNow(scenes::kLoading);
    // The returned time is not needed: if nothing opened within the limit, the loading scene would
    // still be active and the next check would fail.
    TimeToSceneChange();
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kMainMenu);
}

TEST_F(SceneFlowTest, TheLoadingWaitIsGameTimeAndStandsStillWhileFrozen) {
    QuietTargets();
    engine.LoadSceneNow(scenes::kLoading);
    engine.time.timeScale = 0;
    // 600 frames of 1/60 s make 10 s of steps, four times the 2.5 s wait, so a timer running on
    // unscaled time would have left the scene by now.
    for (int i = 0; i < 600; ++i) engine.Step(kFrame);
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kLoading);
    engine.time.timeScale = 1;
    // The full duration must still be ahead, which shows that the frozen frames counted for
    // nothing.
    EXPECT_NEAR(TimeToSceneChange(), LoadingSceneScript::kDuration, kFrame + 1e-9);
}

TEST_F(SceneFlowTest, TheLoadingScreenShowsTitleTipAndAFillingBar) {
    QuietTargets();
    engine.LoadSceneNow(scenes::kLoading);
    engine.Step(kFrame);
    GameObject* title = engine.Find("Title");
    GameObject* tip = engine.Find("Tip");
    GameObject* fill = engine.Find("Fill");
    ASSERT_TRUE(title && tip && fill);
    EXPECT_EQ(title->GetComponent<Text>()->text, "ASTROFRAY");
    // Kept as a copy, since the text is compared again after the scene holding this label has been
    // replaced.
    const std::string firstTip = tip->GetComponent<Text>()->text;
    EXPECT_NE(std::find(LoadingTips().begin(), LoadingTips().end(), firstTip), LoadingTips().end());
    Image* bar = fill->GetComponent<Image>();
    // One frame into the wait the bar should stand near (1/60) / 2.5, about 0.007. The loop below
    // can use the engine's total time because the scene was opened before the first step: at 1.25
    // s, half of 2.5 s, the fill should be about 0.5.
    const float early = bar->fillAmount;
    while (engine.time.time < 1.25) engine.Step(kFrame);
    EXPECT_LT(early, 0.05f);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.03f);
    // The next visit shows another tip.
    engine.LoadSceneNow(scenes::kLoading);
    // The label is looked up anew because the reload built another one.
    EXPECT_NE(engine.Find("Tip")->GetComponent<Text>()->text, firstTip);
}

}  // namespace
}  // namespace af
