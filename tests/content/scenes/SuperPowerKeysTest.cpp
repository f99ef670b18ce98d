// The super power from the keyboard and a gamepad in the real gameplay scene: Space or Y fire a
// charged, bought super power as its button does, and do nothing while the run is paused or over.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Scenes.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "progress/ApplicationManager.h"
#include "run/GameManager.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

class SuperPowerKeysTest : public ::testing::Test {
protected:
    SuperPowerKeysTest() {
        PlayerPrefs::SetBackend(&store);
        PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", 1);
        Input::SetDevice(&device);
        engine.GetSystem<UISystem>();
        RegisterScenes(engine);
    }
    ~SuperPowerKeysTest() override {
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
    }
    void Frame() { engine.Step(1.0 / 60); }
    // A run in play with the bar full and its prompt up.
    GameManager& Charged() {
        EnsurePersistentObjects(engine);
        ApplicationManager::GetInstance()->selectedLevel = 1;
        engine.LoadSceneNow(scenes::kGameplay);
        Frame();
        GameManager& run = *GameManager::singleton.get();
        run.skillBarAmount = 100;
        run.canSkill = true;
        run.pressSpace->SetActive(true);
        return run;
    }
    // Space on the game-over panel is RESTART's press: the run is then gone, and nothing fired.
    static bool Fired(const Ref<GameManager>& run) { return run && !run->pressSpace->activeSelf(); }

    test::LogCapture log;
    MemorySettingsStore store;
    test::SoundRecorder sounds;
    ScriptedInputDevice device;
    Engine engine;
};

TEST_F(SuperPowerKeysTest, SpaceOrYFireAChargedSuperPowerInPlayOnly) {
    struct Ask {
        const char* what;
        std::function<void(ScriptedInputDevice&, bool)> set;
    } asks[] = {
        {"Space", [](ScriptedInputDevice& d, bool on) { d.SetKey(KeyCode::Space, on); }},
        {"Y", [](ScriptedInputDevice& d, bool on) { d.SetButton(GamepadButton::North, on); }},
    };
    struct Moment {
        const char* what;
        std::function<void(GameManager&)> reach;
        bool fires;
    } moments[] = {
        {"in play", [](GameManager&) {}, true},
        {"paused", [](GameManager& run) { run.PauseGame(true); }, false},
        {"game over", [](GameManager& run) { run.GameOver(); }, false},
        {"not charged", [](GameManager& run) { run.canSkill = false; }, false},
    };
    for (const Moment& m : moments)
        for (const Ask& a : asks) {
            SCOPED_TRACE(std::string(m.what) + ", " + a.what);
            Ref<GameManager> run(&Charged());
            m.reach(*run);
            Frame();
            a.set(device, true);
            Frame();
            a.set(device, false);
            Frame();
            EXPECT_EQ(Fired(run), m.fires);
        }
}

}  // namespace
}  // namespace af
