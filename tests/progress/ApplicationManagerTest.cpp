// The handoff record: its starting values, the first record staying registered for the launch with the
// values set on it, a record placed in a later scene staying idle, and the frame rate it asks for.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "progress/ApplicationManager.h"

namespace af {
namespace {

class ApplicationManagerTest : public ::testing::Test {
protected:
    ApplicationManagerTest() {
        // Scene 0 holds a record (as the menu would); scene 1 holds nothing of it.
        engine.RegisterScene(0, "WithRecord", [this](Engine& e) {
            placed = e.CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
            placed->multiplier = 0.5f;  // a scene value that differs from what the test sets on the first
        });
        engine.RegisterScene(1, "Without", [](Engine& e) { e.CreateGameObject("Marker"); });
    }
    Engine engine;
    ApplicationManager* placed = nullptr;
};

TEST_F(ApplicationManagerTest, StartsWithTheDefaultsAndAsksForSixtyFrames) {
    engine.time.targetFrameRate = 30;
    engine.LoadSceneNow(0);
    ApplicationManager* record = ApplicationManager::GetInstance();
    ASSERT_EQ(record, placed);
    EXPECT_EQ(record->loadTarget, LoadTarget::MainMenu);
    EXPECT_EQ(record->selectedLevel, 0);
    EXPECT_FALSE(record->scoreMultiplierActivated);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(ApplicationManagerTest, TheFirstRecordKeepsItsValuesWhenItsSceneIsOpenedAgain) {
    engine.LoadSceneNow(0);
    ApplicationManager* first = ApplicationManager::GetInstance();
    first->selectedLevel = 26;
    first->loadTarget = LoadTarget::Gameplay;
    first->multiplier = 0.1f;
    engine.LoadSceneNow(1);
    engine.Step(1.0 / 60);
    ASSERT_EQ(ApplicationManager::GetInstance(), first);
    engine.LoadSceneNow(0);
    engine.Step(1.0 / 60);
    ASSERT_NE(placed, first);
    EXPECT_EQ(ApplicationManager::GetInstance(), first) << "a later record must never replace the first";
    EXPECT_EQ(first->selectedLevel, 26);
    EXPECT_EQ(first->loadTarget, LoadTarget::Gameplay);
    EXPECT_EQ(first->multiplier, 0.1f);
    Ref<ApplicationManager> idle(placed);
    engine.LoadSceneNow(1);
    EXPECT_FALSE(idle) << "the idle duplicate closes with its scene";
}

}  // namespace
}  // namespace af
