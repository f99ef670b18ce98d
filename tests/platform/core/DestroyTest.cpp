// Destroy: removal at the end of the phase that asked for it, delays in scaled game time, OnDestroy for
// every component of the tree while the tree can still be read, and repeated or nested requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

// Schedules removals through the engine and reads the outcome from two sides: the hook entries
// that Recorder components write to the shared log, and Ref handles that turn false once their
// target is gone. A removal asked for inside a hook or between frames stays pending until a phase
// ends, so each test steps at least one frame before it expects the object to be gone. Raw
// pointers are followed only while their object lives, and Refs take over after that.
class DestroyTest : public EngineFixture {};

// Routine is the odd one out: it is no Recorder hook, so the test reaches it through a FrameAction
// started from Start.
enum class KillIn { Start, FixedUpdate, Update, Routine, LateUpdate };

struct KillCase {
    const char* name;
    KillIn where;
};

class DestroyPhaseTest : public DestroyTest, public ::testing::WithParamInterface<KillCase> {};

// The log is the evidence. It holds the kill entry, the phase names and the hooks in one sequence,
// so "before the end of the phase" becomes "no phase name between the kill and OnDestroy".
TEST_P(DestroyPhaseTest, RemovalHappensAtTheEndOfThePhaseThatAskedForIt) {
    // A frame of 1/60 s, about 0.0167 s, then covers at least one step, so the FixedUpdate case
    // gets its kill in the first frame.
    engine.time.fixedDeltaTime = 0.01f;
    Ref<GameObject> victim;
    bool killed = false;
    auto kill = [this, &victim, &killed] {
        // Update and the other repeating hooks call this again every frame. By then victim is
        // empty, and a second entry would read "already gone".
        if (killed) return;
        killed = true;
        engine.Destroy(victim.get());
        // The Ref is tested right after the request, so this entry records whether Destroy left
        // the object alive for the code that follows it.
        log.push_back(victim ? "kill:still readable" : "kill:already gone");
    };
    OpenFirst([&](Engine& e) {
        Recorder* killer = MakeRecorder("Killer");
        switch (GetParam().where) {
            case KillIn::Start: killer->onStart = [&](Recorder&) { kill(); }; break;
            case KillIn::FixedUpdate: killer->onFixedUpdate = [&](Recorder&) { kill(); }; break;
            case KillIn::Update: killer->onUpdate = [&](Recorder&) { kill(); }; break;
            case KillIn::LateUpdate: killer->onLateUpdate = [&](Recorder&) { kill(); }; break;
            case KillIn::Routine:
                // Run takes a copy of kill, but the copy still refers to the same victim and
                // killed variables. They live in the test body, which is still running while the
                // frames are stepped.
                killer->onStart = [&](Recorder& r) { r.gameObject->AddComponent<FrameAction>()->Run(1, kill); };
                break;
        }
        // The victim is made after the killer, which is why kill captures it by reference and
        // reads it only when a hook runs.
        victim = MakeRecorder("Victim")->gameObject;
    });
    WatchPhases();
    // Three frames leave room for the Routine case, whose kill comes one frame after Start, and
    // for later hooks in which the victim must stay silent.
    StepFrames(3);

    // IndexOf returns -1 for a missing entry, so a kill that logged "already gone" fails the first
    // assertion below.
    const int k = IndexOf(log, "kill:still readable");
    const int d = IndexOf(log, "Victim.OnDestroy");
    ASSERT_GE(k, 0);
    ASSERT_GT(d, k);
    // Only phase names begin with '['. Hooks of the victim itself may still appear here, because
    // it stays alive until the phase ends.
    for (int i = k; i < d; ++i) EXPECT_NE(log[i][0], '[') << "phase " << log[i] << " ran before the removal";
    // rfind with position 0 returns 0 only when the entry starts with "Victim.", so this forbids
    // every hook after OnDestroy.
    for (int i = d + 1; i < static_cast<int>(log.size()); ++i) EXPECT_NE(log[i].rfind("Victim.", 0), 0u) << log[i];
    EXPECT_FALSE(victim);
}

INSTANTIATE_TEST_SUITE_P(Core, DestroyPhaseTest,
                         ::testing::Values(KillCase{"Start", KillIn::Start}, KillCase{"FixedUpdate", KillIn::FixedUpdate},
                                           KillCase{"Update", KillIn::Update}, KillCase{"Routine", KillIn::Routine},
                                           KillCase{"LateUpdate", KillIn::LateUpdate}),
                         [](const auto& info) { return std::string(info.param.name); });

// Removed objects are freed once a frame, after its last phase; until then every search and walk
// must pass them over.
TEST_F(DestroyTest, AnObjectRemovedEarlyInTheFrameIsGoneForTheRestOfIt) {
    // A single 1/60 s frame must contain a fixed step. With a step of 0.02 none would be due yet,
    // and nothing would be removed.
    engine.time.fixedDeltaTime = 0.01f;
    Ref<GameObject> victim;
    // Kept only to compare addresses after the Ref is cleared, and never followed. The memory is
    // not freed before the frame ends, so no other object can take the address during the walk.
    GameObject* removed = nullptr;
    // The value -1 means "not measured". The checks for 0 therefore also prove that the later
    // Update really ran its searches.
    int foundLater = -1, walkedLater = -1, taggedLater = -1;
    OpenFirst([&](Engine&) {
        Recorder* killer = MakeRecorder("Killer");
        victim = MakeRecorder("Victim")->gameObject;
        victim->tag = "Prey";
        killer->onFixedUpdate = [&](Recorder&) {
            if (removed) return;
            removed = victim.get();
            engine.Destroy(removed);
        };
        killer->onUpdate = [&](Recorder&) {
            if (!removed || walkedLater >= 0) return;
            foundLater = engine.Find("Victim") != nullptr;
            taggedLater = static_cast<int>(engine.FindGameObjectsWithTag("Prey").size());
            // Must be zeroed before the walk, since it starts at -1 and the lambda adds 1 for each
            // match.
            walkedLater = 0;
            engine.ForEachActiveObject([&](GameObject& o) { walkedLater += &o == removed; });
        };
    });
    const size_t before = engine.objectCount();
    StepFrames(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(victim);
    EXPECT_EQ(foundLater, 0);
    EXPECT_EQ(taggedLater, 0);
    EXPECT_EQ(walkedLater, 0);
    EXPECT_EQ(engine.objectCount(), before - 1) << "the removed object is freed by the end of the frame";
    EXPECT_EQ(Only("Victim.OnDestroy").size(), 1u);
    // FixedUpdate comes before Update in a frame, so the victim never reaches its first Update.
    EXPECT_TRUE(Only("Victim.Update").empty());
}

// The end-of-frame sweep starts at the oldest entry removed since the last one: removals of old and
// new objects in any order, in one frame or over several, must leave no entry of a freed object and
// keep every survivor, in creation order.
TEST_F(DestroyTest, RemovalsOfOldAndNewObjectsInAnyOrderLeaveOnlyTheSurvivors) {
    std::vector<Ref<GameObject>> o;
    OpenFirst([&](Engine&) {
        // Index and name agree: o[4] is "O4". Refs of removed objects stay in the vector, so later
        // indices and names do not shift.
        for (int i = 0; i < 6; ++i) o.push_back(MakeRecorder("O" + std::to_string(i))->gameObject);
    });
    StepFrames(1);
    // Rounds build on each other. In the second, O6 is made and removed before its first frame,
    // along with O1, so O0, O2, O3 and O5 are left.
    struct Round {
        std::vector<int> remove;  // in this order, before the frame
        bool addOne;              // a new object made before the removals
        Log updates;              // heard in the frame
    };
    const std::vector<Round> rounds = {
        {{4}, false, {"O0.Update", "O1.Update", "O2.Update", "O3.Update", "O5.Update"}},
        {{6, 1}, true, {"O0.Update", "O2.Update", "O3.Update", "O5.Update"}},  // newest first, then older
        {{0}, true, {"O2.Update", "O3.Update", "O5.Update", "O7.Update"}},     // the oldest of all
        {{5, 2, 7}, false, {"O3.Update"}},
    };
    for (const Round& round : rounds) {
        if (round.addOne) o.push_back(MakeRecorder("O" + std::to_string(o.size()))->gameObject);
        // These requests are made between frames, yet the removed objects must already be missing
        // from the Update phase of the next one.
        for (int i : round.remove) engine.Destroy(o[i].get());
        log.clear();
        StepFrames(1);
        Log heard;
        // The leading dot matters: ".Update" does not match "O3.FixedUpdate" or "O3.LateUpdate".
        for (const std::string& l : log)
            if (l.find(".Update") != std::string::npos) heard.push_back(l);
        EXPECT_EQ(heard, round.updates);
        size_t alive = 0;
        // A Ref counts as 1 while its object lives. The scene holds nothing but these objects, so
        // the sum must equal the engine's own count.
        for (const auto& r : o) alive += static_cast<bool>(r);
        EXPECT_EQ(engine.objectCount(), alive) << "a removed object was left in the list, or a survivor lost";
        std::vector<GameObject*> walked;
        engine.ForEachActiveObject([&](GameObject& g) { walked.push_back(&g); });
        EXPECT_EQ(walked.size(), alive);
    }
}

// A component waiting to start on a hidden object is set aside until some object is shown: removed
// while it waits, it leaves nothing behind that a later pass would read; shown later, it starts.
TEST_F(DestroyTest, ComponentsWaitingOnHiddenObjectsCanBeRemovedOrShownLater) {
    Recorder* gone = nullptr;
    Recorder* shown = nullptr;
    OpenFirst([&](Engine&) {
        gone = MakeRecorder("Gone");
        shown = MakeRecorder("Shown");
    });
    // Both are hidden before any frame has run, so neither has had its Start.
    gone->gameObject->SetActive(false);
    shown->gameObject->SetActive(false);
    StepFrames(2);
    engine.Destroy(gone->gameObject);
    StepFrames(2);
    EXPECT_TRUE(Only("Gone.Start").empty());
    EXPECT_EQ(Only("Gone.OnDestroy").size(), 1u);
    shown->gameObject->SetActive(true);  // every waiting entry is read again now
    StepFrames(1);
    EXPECT_EQ(Only("Shown.Start").size(), 1u);
    // Start and the first Update both come in the one frame after the object is shown.
    EXPECT_EQ(Only("Shown.Update").size(), 1u);
}

// The expected frame is delay / (timeScale / 60): a delay of 1 at half speed gives 1 / (0.5 / 60)
// = 120 frames. At scale 0 game time stands still and the removal never comes due.
TEST_F(DestroyTest, ADelayedRemovalCountsScaledGameTime) {
    struct Case {
        float timeScale;
        double delay;
        int expectedFrame;  // 0: never (within the frames run)
    };
    const Case cases[] = {{1, 1.0, 60}, {0.5f, 1.0, 120}, {2, 1.0, 30}, {1, 0.5, 30}, {0, 1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", delay " << c.delay);
        // Reopens the scene with no builder, so each case starts without objects from the previous
        // one.
        OpenFirst();
        engine.time.timeScale = c.timeScale;
        Recorder* r = MakeRecorder("Doomed");
        Ref<GameObject> doomed = r->gameObject;
        engine.Destroy(doomed.get(), c.delay);
        // Zero stands for "still there". It keeps the loop going and is also the expected result
        // of the frozen case after all 600 frames.
        int goneAt = 0;
        for (int frame = 1; frame <= 600 && !goneAt; ++frame) {
            StepFrames(1);
            if (!doomed) goneAt = frame;
        }
        EXPECT_EQ(goneAt, c.expectedFrame);
        engine.time.timeScale = 1;
    }
}

TEST_F(DestroyTest, EveryComponentOfTheTreeHearsOnDestroyWhileTheTreeIsStillReadable) {
    OpenFirst();
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* child = engine.CreateGameObject("Child", root);
    GameObject* grandchild = engine.CreateGameObject("Grandchild", child);
    std::vector<Recorder*> all = {AddRecorder(root, "r1"), AddRecorder(root, "r2"), AddRecorder(child, "c1"),
                                  AddRecorder(grandchild, "g1"), AddRecorder(grandchild, "g2")};
    // Neither a hidden branch nor a disabled component, here g1, may miss its OnDestroy.
    child->SetActive(false);
    all[3]->enabled = false;
    std::vector<Ref<Recorder>> refs(all.begin(), all.end());
    std::vector<Ref<GameObject>> objects = {root, child, grandchild};
    std::vector<int> readableAtOnDestroy;
    // Each recorder counts the Refs that still resolve: 5 components and 3 objects make 8. Five
    // eights mean that nothing was torn down until the last OnDestroy had run.
    for (Recorder* r : all)
        r->onDestroy = [&](Recorder&) {
            int readable = 0;
            for (auto& ref : refs) readable += ref ? 1 : 0;
            for (auto& ref : objects) readable += ref ? 1 : 0;
            readableAtOnDestroy.push_back(readable);
        };
    const size_t countBefore = engine.objectCount();
    StepFrames(1);

    engine.Destroy(root);
    EXPECT_TRUE(objects[0]) << "removal waits for the end of the phase";
    StepFrames(1);
    EXPECT_EQ(readableAtOnDestroy, (std::vector<int>{8, 8, 8, 8, 8}));
    for (auto& ref : refs) EXPECT_FALSE(ref);
    for (auto& ref : objects) EXPECT_FALSE(ref);
    EXPECT_EQ(engine.objectCount(), countBefore - 3);
}

TEST_F(DestroyTest, DestroyingAChildLeavesTheParent) {
    OpenFirst();
    GameObject* root = engine.CreateGameObject("Root");
    Recorder* child = MakeRecorder("Child", root);
    Recorder* rootRecorder = AddRecorder(root, "root");
    engine.Destroy(child->gameObject);
    StepFrames(1);
    // The parent must drop its link to the child as well, or a later walk of the tree would meet a
    // freed object.
    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(rootRecorder->destroys, 0);
    EXPECT_EQ(rootRecorder->updates, 1);
}

TEST_F(DestroyTest, DestroyFromOnDestroyAndRepeatedDestroyAreHarmless) {
    OpenFirst();
    Recorder* a = MakeRecorder("A");
    Recorder* b = MakeRecorder("B");
    Ref<Recorder> refA = a, refB = b;
    // refB is captured by value, so the action holds its own handle to B when it runs during the
    // removal pass.
    a->onDestroy = [this, refB](Recorder& self) {
        engine.Destroy(refB->gameObject);
        engine.Destroy(self.gameObject);       // itself, again
        engine.Destroy(self.gameObject, 0.1);  // and later
    };
    engine.Destroy(a->gameObject);
    engine.Destroy(a->gameObject);
    engine.Destroy(a->gameObject, 0.05);
    engine.Destroy(nullptr);
    StepFrames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB) << "an object destroyed from OnDestroy goes in the same pass";
    // Thirty frames are 0.5 s of game time, well past the delays of 0.05 and 0.1, so both late
    // requests come due after A is gone.
    StepFrames(30);
    EXPECT_EQ(Only("A.OnDestroy").size(), 1u);
    EXPECT_EQ(Only("B.OnDestroy").size(), 1u);
}

}  // namespace
}  // namespace af::test
