// The game's layer table may only drop pairs that no handler reacts to: the same autopiloted run of the
// gameplay scene, with the table and with every pair meeting, must play out identically, while the
// table takes most of the overlaps out of the search.
#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "content/Scenes.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "progress/ApplicationManager.h"
#include "run/GameManager.h"
#include "support/LogCapture.h"

namespace af {
namespace {

struct Outcome {
    int kills = 0, coins = 0, level = 0;
    int64_t score = 0;
    uint32_t nextRandom = 0;
    double pairSteps = 0;  // overlapping pairs summed over the steps
    bool operator==(const Outcome& o) const {
        return kills == o.kills && score == o.score && coins == o.coins && level == o.level && nextRandom == o.nextRandom;
    }
};

Outcome Play(bool withTable) {
    test::LogCapture log;  // the art is not loaded in tests: stand-ins are logged
    MemorySettingsStore store;
    PlayerPrefs::SetBackend(&store);
    ScriptedInputDevice device;
    Outcome out;
    {
        Engine engine;
        Input::SetDevice(&device);
        engine.random.Seed(11);
        engine.GetSystem<UISystem>();
        RegisterScenes(engine);
        if (!withTable) Physics2D::Of(engine).SetLayers({});
        EnsurePersistentObjects(engine);
        ApplicationManager::GetInstance()->selectedLevel = 3;
        engine.LoadSceneNow(scenes::kGameplay);
        InstallAutopilot(engine, device);
        while (engine.time.time < 40) {
            engine.Step(1.0 / 60);
            out.pairSteps += Physics2D::Of(engine).world().LastStepStats().overlappingPairs;
        }
        GameManager* run = GameManager::singleton.get();
        out.kills = run->totalEnemyKills;
        out.score = run->score;
        out.coins = run->in_Game_Money;
        out.level = run->level;
        out.nextRandom = uint32_t(engine.random.Range(0, 1 << 30));
        Input::SetDevice(nullptr);
    }
    PlayerPrefs::SetBackend(nullptr);
    return out;
}

TEST(CollisionMatrix, DropsOnlyPairsNobodyHandles) {
    const Outcome filtered = Play(true), everything = Play(false);
    EXPECT_TRUE(filtered == everything) << "kills " << filtered.kills << " vs " << everything.kills << ", score "
                                        << filtered.score << " vs " << everything.score;
    EXPECT_GT(filtered.kills, 5);
    EXPECT_LT(filtered.pairSteps, everything.pairSteps);
}

}  // namespace
}  // namespace af
