// The frame order: phases in their fixed sequence, Start exactly once before a component's first
// FixedUpdate or Update wherever the component was made, and no hooks for hidden objects or disabled
// components (their Start waits until they are switched on).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

class LoggingSystem : public EngineSystem {
public:
    explicit LoggingSystem(Log& l) : log(l) {}
    void BeginFrame(Engine&) override { log.push_back("system.BeginFrame"); }
    void FixedStep(Engine&, float) override { log.push_back("system.FixedStep"); }
    void EndFrame(Engine&) override { log.push_back("system.EndFrame"); }
    Log& log;
};

// Logs each resume of a routine that waits one frame at a time, and can run an action from it.
class Ticker : public Component {
public:
    Log* log = nullptr;
    std::function<void()> onResume;
    void Start() override { StartRoutine(Tick()); }
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            log->push_back("ticker.Resume");
            if (onResume) {
                auto action = std::move(onResume);
                action();
            }
        }
    }
};

class FrameOrderTest : public EngineFixture {
protected:
    ~FrameOrderTest() override { engine.RemoveSystem(&system); }
    // Which frame (1-based, counted by the BeginFrame marks) the log entry at index was written in.
    int FrameOf(int index) const {
        int frame = 0;
        for (int i = 0; i <= index && i < static_cast<int>(log.size()); ++i)
            if (log[i] == "[BeginFrame]") ++frame;
        return frame;
    }
    LoggingSystem system{log};
};

TEST_F(FrameOrderTest, PhasesRunInTheirFixedOrderAndStartOnlyOnce) {
    engine.AddSystem(&system);
    engine.time.fixedDeltaTime = 0.01f;  // frame 1 holds one step, frame 2 two (1/60 s frames)
    OpenFirst([this](Engine& e) {
        MakeRecorder("A");
        auto* t = e.CreateGameObject("T")->AddComponent<Ticker>();
        t->log = &log;
    });
    WatchPhases();

    StepFrames(1);
    EXPECT_EQ(log, (Log{"A.Awake", "[BeginFrame]", "system.BeginFrame", "[Start]", "A.Start", "[FixedUpdate]",
                        "A.FixedUpdate", "[PhysicsStep]", "system.FixedStep", "[Update]", "A.Update", "[Routines]",
                        "[LateUpdate]", "A.LateUpdate", "[EndFrame]", "system.EndFrame"}));

    log.clear();
    StepFrames(1);
    EXPECT_EQ(log, (Log{"[BeginFrame]", "system.BeginFrame", "[Start]", "[FixedUpdate]", "A.FixedUpdate",
                        "[PhysicsStep]", "system.FixedStep", "[FixedUpdate]", "A.FixedUpdate", "[PhysicsStep]",
                        "system.FixedStep", "[Update]", "A.Update", "[Routines]", "ticker.Resume", "[LateUpdate]",
                        "A.LateUpdate", "[EndFrame]", "system.EndFrame"}));
}

enum class SpawnIn { Start, FixedUpdate, Update, Routine, LateUpdate };

struct SpawnCase {
    const char* name;
    SpawnIn where;
    int firstHookFrameOffset;  // frames between the spawn and the child's first FixedUpdate and Update
};

class StartOfNewObjectsTest : public FrameOrderTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(StartOfNewObjectsTest, NewComponentStartsOnceBeforeItsFirstStepAndUpdate) {
    const SpawnCase& c = GetParam();
    engine.time.fixedDeltaTime = 1.0f / 120;  // two fixed steps in every 1/60 s frame
    bool spawned = false;
    auto spawn = [this, &spawned] {
        if (spawned) return;
        spawned = true;
        log.push_back("spawn");
        MakeRecorder("Child");
    };
    OpenFirst([&](Engine& e) {
        Recorder* spawner = MakeRecorder("Spawner");
        switch (c.where) {
            case SpawnIn::Start: spawner->onStart = [&](Recorder&) { spawn(); }; break;
            case SpawnIn::FixedUpdate: spawner->onFixedUpdate = [&](Recorder&) { spawn(); }; break;
            case SpawnIn::Update: spawner->onUpdate = [&](Recorder&) { spawn(); }; break;
            case SpawnIn::LateUpdate: spawner->onLateUpdate = [&](Recorder&) { spawn(); }; break;
            case SpawnIn::Routine: {
                auto* t = e.CreateGameObject("T")->AddComponent<Ticker>();
                t->log = &log;
                t->onResume = spawn;
                break;
            }
        }
    });
    WatchPhases();
    StepFrames(4);
    ASSERT_TRUE(spawned);

    Log child = Only("Child.");
    ASSERT_GE(child.size(), 3u);
    EXPECT_EQ(child[0], "Child.Awake");
    EXPECT_EQ(child[1], "Child.Start");
    int starts = 0;
    for (auto& entry : child) starts += entry == "Child.Start";
    EXPECT_EQ(starts, 1);

    const int spawnFrame = FrameOf(IndexOf(log, "spawn"));
    EXPECT_EQ(FrameOf(IndexOf(log, "Child.FixedUpdate")), spawnFrame + c.firstHookFrameOffset);
    EXPECT_EQ(FrameOf(IndexOf(log, "Child.Update")), spawnFrame + c.firstHookFrameOffset);
    EXPECT_LT(IndexOf(log, "spawn"), IndexOf(log, "Child.Start"));
}

INSTANTIATE_TEST_SUITE_P(Core, StartOfNewObjectsTest,
                         ::testing::Values(SpawnCase{"InStart", SpawnIn::Start, 0},
                                           // made in the first of two steps: starts before the second
                                           SpawnCase{"InFixedUpdate", SpawnIn::FixedUpdate, 0},
                                           SpawnCase{"InUpdate", SpawnIn::Update, 1},
                                           SpawnCase{"InRoutine", SpawnIn::Routine, 1},
                                           SpawnCase{"InLateUpdate", SpawnIn::LateUpdate, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OffCase {
    const char* name;
    std::function<void(Recorder&, bool on)> set;
};

TEST_F(FrameOrderTest, HiddenObjectsAndDisabledComponentsGetNoHooksAndStartWhenSwitchedOn) {
    const OffCase cases[] = {
        {"inactive object", [](Recorder& r, bool on) { r.gameObject->SetActive(on); }},
        {"inactive parent", [](Recorder& r, bool on) { r.gameObject->parent()->SetActive(on); }},
        {"disabled component", [](Recorder& r, bool on) { r.enabled = on; }},
    };
    engine.time.fixedDeltaTime = 0.01f;
    OpenFirst();
    for (const OffCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.CreateGameObject("Parent");
        Recorder* r = MakeRecorder("X", parent);
        c.set(*r, false);
        StepFrames(3);
        EXPECT_EQ(r->starts + r->fixedUpdates + r->updates + r->lateUpdates, 0);

        c.set(*r, true);
        log.clear();
        StepFrames(1);
        EXPECT_EQ(r->starts, 1);
        EXPECT_EQ(r->updates, 1);
        EXPECT_EQ(r->lateUpdates, 1);
        EXPECT_EQ(IndexOf(log, "X.Start"), 0);

        c.set(*r, false);
        StepFrames(3);
        EXPECT_EQ(r->updates, 1);
        EXPECT_EQ(r->lateUpdates, 1);
        const int fixedBefore = r->fixedUpdates;
        StepFrames(3);
        EXPECT_EQ(r->fixedUpdates, fixedBefore);

        c.set(*r, true);
        StepFrames(1);
        EXPECT_EQ(r->starts, 1) << "Start runs once in a component's life";
        EXPECT_EQ(r->updates, 2);
        engine.Destroy(parent);
        StepFrames(1);
    }
}

// Components waiting on hidden objects are passed over by the start pass until some object's activity
// changes; a change made by a Start counts at once, for the components after it in the same pass.
TEST_F(FrameOrderTest, ComponentsOnHiddenObjectsStartInThePassThatShowsThem) {
    engine.time.fixedDeltaTime = 0.01f;
    Recorder* early = nullptr;
    Recorder* shower = nullptr;
    Recorder* late = nullptr;
    OpenFirst([&](Engine&) {
        early = MakeRecorder("Early");
        shower = MakeRecorder("Shower");
        late = MakeRecorder("Late");
    });
    early->gameObject->SetActive(false);
    late->gameObject->SetActive(false);
    shower->enabled = false;  // waiting, but on no hidden object
    shower->onStart = [&](Recorder&) {
        early->gameObject->SetActive(true);
        late->gameObject->SetActive(true);
    };
    StepFrames(3);
    EXPECT_EQ(early->starts + shower->starts + late->starts, 0);

    shower->enabled = true;  // no object's activity changes here
    log.clear();
    WatchPhases();
    StepFrames(1);
    const int s = IndexOf(log, "Shower.Start"), l = IndexOf(log, "Late.Start"), e = IndexOf(log, "Early.Start");
    ASSERT_GE(s, 0);
    EXPECT_EQ(l, s + 1) << "shown by a Start earlier in the pass, it starts in that pass";
    EXPECT_GT(e, l) << "shown after its turn in the pass, it starts in the next one";
    EXPECT_LT(e, IndexOf(log, "[FixedUpdate]"));
}

}  // namespace
}  // namespace af::test
