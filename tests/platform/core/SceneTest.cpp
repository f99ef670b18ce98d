// Scenes: a change takes effect at the end of the frame, removes every object of the old scene (also
// ones made during its teardown) and keeps the marked ones with their timed sequences; scenes by number
// and name; unknown scenes are reported and ignored; tag search order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

// Shows whether the engine still drives an object's routines: ticks grows only while Count is
// being resumed, so a count that goes on rising across a scene change means the routine was kept.
class TickCounter : public Component {
public:
    int ticks = 0;
    void Start() override { StartRoutine(Count()); }
    // The wait comes before the increment, so starting the routine adds nothing by itself and each
    // resumption adds one. The loop has no exit, so the count stops only when the engine stops
    // resuming it.
    Routine Count() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

class SceneTest : public EngineFixture {};

// Keeper carries the mark and Plain does not. KeptChild is never marked itself: it has to survive
// through its parent alone.
TEST_F(SceneTest, ASceneChangeAtTheEndOfTheFrameKeepsOnlyTheMarkedObjects) {
    Ref<GameObject> keeper, keptChild, plain;
    Ref<TickCounter> keeperTicks, plainTicks;
    OpenFirst([&](Engine& e) {
        GameObject* k = e.CreateGameObject("Keeper");
        keeperTicks = k->AddComponent<TickCounter>();
        AddRecorder(k, "Keeper");
        keptChild = MakeRecorder("KeptChild", k)->gameObject;
        e.DontDestroyOnLoad(k);
        keeper = k;
        Recorder* p = MakeRecorder("Plain");
        plainTicks = p->gameObject->AddComponent<TickCounter>();
        // The request is made in Plain's third Update, so the StepFrames(3) below ends exactly on
        // the frame whose end brings the change.
        p->onUpdate = [](Recorder& self) {
            if (self.updates == 3) SceneManager::LoadScene(1);
        };
        plain = p->gameObject;
    });
    StepFrames(3);
    // A Ref tests false once its object is gone, so these checks need no access to a destroyed
    // object.
    ASSERT_FALSE(plain);
    EXPECT_FALSE(plainTicks);
    // The third LateUpdate comes after the request made in the same frame's Update. Two would mean
    // the scene was cut off in the middle of its frame.
    EXPECT_EQ(Only("Plain.LateUpdate").size(), 3u) << "the old scene finishes its frame";
    EXPECT_EQ(log.back(), "Plain.OnDestroy");
    EXPECT_EQ(SceneManager::GetActiveSceneIndex(), 1);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_NE(engine.Find("SecondMarker"), nullptr);

    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keptChild);
    // Read after the change and compared by difference, so the check doesn't depend on how many
    // ticks the first three frames gave.
    const int ticks = keeperTicks->ticks;
    StepFrames(5);
    EXPECT_EQ(keeperTicks->ticks, ticks + 5) << "a kept object's routines go on";
    // One Start and no OnDestroy in the whole log: the kept object was carried over, not removed
    // and made again.
    EXPECT_EQ(Only("Keeper.Start").size(), 1u);
    EXPECT_EQ(Only("Keeper.OnDestroy").size(), 0u);
    // 3 frames before the change and 5 after it make 8, so the child missed no frame, not even the
    // one of the change.
    EXPECT_EQ(Only("KeptChild.Update").size(), 8u);
}

// The enemy makes a new object from its own OnDestroy, when the old scene is already being
// removed. That object must not slip into the new scene.
TEST_F(SceneTest, ObjectsMadeWhileTheOldSceneIsTornDownGoWithIt) {
    auto explosion = std::make_shared<Prefab>("Explosion", [this](GameObject& root) { AddRecorder(&root, "Explosion"); });
    OpenFirst([&](Engine& e) {
        // The prefab pointer is copied into the callback, which runs long after this block has
        // returned. The engine is held by reference and is still there when the teardown calls it.
        MakeRecorder("Enemy")->onDestroy = [&e, explosion](Recorder& self) {
            e.Instantiate(explosion, self.transform().position());
        };
    });
    StepFrames(1);
    // Asked for between frames, so nothing is torn down until the end of the next step.
    engine.LoadScene(1);
    StepFrames(1);
    // One Awake and one OnDestroy together show that the explosion was really made and then
    // removed, rather than refused.
    EXPECT_EQ(Only("Explosion.Awake").size(), 1u);
    EXPECT_EQ(engine.Find("Explosion"), nullptr);
    EXPECT_EQ(Only("Explosion.OnDestroy").size(), 1u);
    EXPECT_EQ(engine.objectCount(), 1u) << "only the new scene's marker is left";
}

TEST_F(SceneTest, ScenesLoadByNumberOrNameAndUnknownOnesAreReportedAndIgnored) {
    // One row per way of asking. An expectedScene of 0 means the first scene must still be running
    // after the frame.
    struct Case {
        const char* name;
        std::function<void(Engine&)> request;
        int expectedScene;
        const char* expectedLog;  // nullptr: nothing logged
    };
    // The last row asks for scene 1 and then for 99: the bad request is reported but must not
    // cancel the good one still waiting, so scene 1 opens.
    const Case cases[] = {
        {"by number", [](Engine&) { SceneManager::LoadScene(1); }, 1, nullptr},
        {"by name", [](Engine&) { SceneManager::LoadScene("Second"); }, 1, nullptr},
        {"unknown number", [](Engine& e) { EXPECT_FALSE(e.LoadScene(7)); }, 0, "no scene number 7"},
        {"unknown name", [](Engine& e) { EXPECT_FALSE(e.LoadScene("Nowhere")); }, 0, "Nowhere"},
        {"unknown after a valid request",
         [](Engine& e) {
             e.LoadScene(1);
             e.LoadScene(99);
         },
         1, "no scene number 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the first scene again on the same engine, so a change made by the case
        // before does not carry over.
        OpenFirst([this](Engine&) { MakeRecorder("FirstMarker"); });
        // Made after the scene is opened, so only lines logged from the request onwards are
        // counted.
        LogCapture captured;
        c.request(engine);
        EXPECT_EQ(engine.activeSceneIndex(), 0) << "nothing changes before the end of the frame";
        StepFrames(1);
        EXPECT_EQ(engine.activeSceneIndex(), c.expectedScene);
        // The marker lives exactly as long as the first scene, so this catches a scene number that
        // changed without its objects, or the other way round.
        EXPECT_EQ(engine.Find("FirstMarker") != nullptr, c.expectedScene == 0);
        if (c.expectedLog) {
            EXPECT_EQ(captured.lines.size(), 1u);
            EXPECT_TRUE(captured.Contains(c.expectedLog));
        } else {
            EXPECT_TRUE(captured.lines.empty());
        }
    }
}

// The names are out of alphabetical order on purpose of the check: Zed before Alpha can only come
// from creation order.
TEST_F(SceneTest, FindGameObjectsWithTagReturnsActiveObjectsInCreationOrder) {
    OpenFirst();
    auto make = [this](const char* name, const char* tag, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject(name, parent);
        o->tag = tag;
        return o;
    };
    make("Zed", "Enemy");
    make("Alpha", "Enemy");
    GameObject* hidden = make("Hidden", "Enemy");
    hidden->SetActive(false);
    GameObject* hiddenParent = make("HiddenParent", "Untagged");
    hiddenParent->SetActive(false);
    // This one is active itself and hidden only through its parent, so the search has to look at
    // more than the object's own flag.
    make("UnderHidden", "Enemy", hiddenParent);
    make("Ship", "Player");
    GameObject* doomed = make("Doomed", "Enemy");
    make("Late", "Enemy");
    // No frame is stepped before the first search, so a destroyed object has to drop out at once,
    // not at the end of the frame.
    engine.Destroy(doomed);

    auto names = [this] {
        std::vector<std::string> out;
        for (GameObject* o : engine.FindGameObjectsWithTag("Enemy")) out.push_back(o->name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Zed", "Alpha", "Late"}));
    // Shown again, the object returns to its place by creation, between Alpha and Late, and is not
    // put at the end.
    hidden->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Zed", "Alpha", "Hidden", "Late"}));
    EXPECT_TRUE(engine.FindGameObjectsWithTag("Nobody").empty());
}

class QuitListener : public Component {
public:
    int heard = 0;
    void OnApplicationQuit() override { ++heard; }
};

TEST_F(SceneTest, TheProgramsEndIsHeardOnceByTheRunningComponentsOnly) {
    // Plain pointers are enough here, since none of these objects is destroyed before the last
    // check.
    QuitListener *running = nullptr, *hidden = nullptr, *off = nullptr, *kept = nullptr;
    OpenFirst([&](Engine& e) {
        running = e.CreateGameObject("Running")->AddComponent<QuitListener>();
        GameObject* h = e.CreateGameObject("Hidden");
        hidden = h->AddComponent<QuitListener>();
        h->SetActive(false);
        off = e.CreateGameObject("Off")->AddComponent<QuitListener>();
        // Two different ways of not running: Hidden has an inactive object, Off an active object
        // with a disabled component.
        off->enabled = false;
        GameObject* k = e.CreateGameObject("Kept");
        kept = k->AddComponent<QuitListener>();
        e.DontDestroyOnLoad(k);
    });
    StepFrames(1);
    engine.NotifyApplicationQuit();
    // The second call must add nothing, so the running listeners end at 1 and not at 2.
    engine.NotifyApplicationQuit();
    EXPECT_EQ(running->heard, 1);
    EXPECT_EQ(kept->heard, 1);
    EXPECT_EQ(hidden->heard, 0);
    EXPECT_EQ(off->heard, 0);
    // The objects stay until the engine goes.
    EXPECT_NE(engine.Find("Running"), nullptr);
}

}  // namespace
}  // namespace af::test
