#pragma once
// The real game on a fresh engine, for the tests that let the autopilot play it end to end: the
// settings store in memory, a scripted device as the input, every scene registered, frames of 1/60 s.
// Values a test wants stored before the first scene go in between making it and Start. The engine goes
// before the store is let go, as in the program, even when an assertion ends the test early.
//
//   RealGame game;
//   PlayerPrefs::SetInt("coins", 5000);
//   Engine& engine = game.Start(/*seed=*/1);
//   ASSERT_TRUE(engine.LoadSceneNow(scenes::kMainMenu));
#include <functional>
#include <optional>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "run/GameManager.h"

namespace af::test {

class RealGame {
public:
    RealGame() { PlayerPrefs::SetBackend(&store); }
    ~RealGame() {
        if (engine) {
            Input::SetDevice(nullptr);
            engine.reset();
        }
        PlayerPrefs::SetBackend(nullptr);
    }
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    // The engine, its random source seeded, the device installed, the UI system up and the scenes known.
    Engine& Start(uint64_t seed) {
        engine.emplace();
        Input::SetDevice(&device);
        engine->random.Seed(seed);
        engine->GetSystem<UISystem>();
        RegisterScenes(*engine);
        return *engine;
    }

    // Steps until a run controller exists or the game time reaches `seconds`, calling `afterEachFrame`
    // (when given) after every frame; true if a run started.
    bool StepUntilARun(double seconds, const std::function<void()>& afterEachFrame = {}) {
        while (engine->time.time < seconds && !GameManager::singleton) {
            engine->Step(1.0 / 60);
            if (afterEachFrame) afterEachFrame();
        }
        return bool(GameManager::singleton);
    }

    MemorySettingsStore store;
    ScriptedInputDevice device;
    std::optional<Engine> engine;
};

}  // namespace af::test
