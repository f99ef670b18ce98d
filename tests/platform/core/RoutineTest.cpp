// Timed sequences: wait lengths under time scales, real-time waits, frame waits, starting, stopping
// (through a handle, from inside, another from inside, a stale handle), sequences starting sequences,
// the owner going away while a sequence waits, exceptions, and long chains that must not grow the stack.
// Many of these only show their fault as a use-after-free, so the suite also runs under AddressSanitizer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

// What a sequence did, kept outside the component so it can be read after the component is gone.
struct Probe {
    // Filled by Mark together with resumeTimes, so entry i of both lists belongs to the same
    // resume. Sequencers in one test share the probe, so the size adds up the resumes of them all.
    std::vector<uint64_t> resumeFrames;
    std::vector<double> resumeTimes;
    int framesDestroyed = 0;
    // Set right after a routine stops, destroys or hides its own owner, still in the same step. It
    // shows that the running step goes on to its next co_await.
    bool reachedAfterStop = false;
    // Set only behind the co_await that follows such a stop, so the tests expect it to stay false.
    bool reachedAfterWait = false;
    Log log;
};

// Lives in a sequence's frame: its destructor shows that the frame was destroyed.
struct FrameGuard {
    // Not owned. The probe has to outlive any coroutine frame that holds a guard, because the
    // destructor writes through this pointer.
    Probe* probe;
    ~FrameGuard() { ++probe->framesDestroyed; }
};

// The routines are members and reach the probe through this, so a routine resumed after its
// component was freed would read freed memory. That is the kind of fault the removal tests try to
// provoke.
class Sequencer : public Component {
public:
    // Must be set before a routine is started, since the routines use it without a check.
    // MakeSequencer does this.
    Probe* probe = nullptr;
    // Handles for StopSelf and StopOther. Both routines wait one frame before reading them,
    // because StartRoutine runs a routine up to its first wait before the caller has a handle to
    // store.
    RoutineHandle self, other;

    // Marks after each completed wait, so the number of recorded resumes equals the number of
    // waits that ended. The next wait starts in the same step as the mark, which is how the
    // lengths of several waits add up.
    Routine Waits(int count, double seconds, bool realtime) {
        FrameGuard guard{probe};
        for (int i = 0; i < count; ++i) {
            if (realtime)
                co_await WaitForSecondsRealtime(seconds);
            else
                co_await WaitForSeconds(seconds);
            Mark();
        }
    }
    Routine Frames(int count) {
        FrameGuard guard{probe};
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            Mark();
        }
    }
    // The name is taken by value so that the coroutine frame keeps its own copy. A reference to
    // the caller's temporary would dangle after the first suspension.
    Routine Steps(std::string name) {
        probe->log.push_back(name + ".1");
        co_await NextFrame();
        probe->log.push_back(name + ".2");
        co_await NextFrame();
        probe->log.push_back(name + ".3");
    }
    // Starts its children without awaiting them, so they run beside the parent. A child's first
    // part is logged between two of the parent's entries because StartRoutine returns only once
    // the child has reached its first wait.
    Routine Parent() {
        probe->log.push_back("parent.1");
        StartRoutine(Steps("child"));
        probe->log.push_back("parent.2");
        co_await NextFrame();
        probe->log.push_back("parent.3");
        // This start happens while the scheduler is in the middle of its pass. "late" logs its
        // first part at once but must not be resumed again in that same pass.
        StartRoutine(Steps("late"));
        probe->log.push_back("parent.4");
    }
    Routine StopSelf() {
        FrameGuard guard{probe};
        co_await NextFrame();
        // The routine is running, so its frame cannot be destroyed under it. The stop takes effect
        // at the co_await below, and the line after that is never reached.
        StopRoutine(self);
        probe->reachedAfterStop = true;
        co_await NextFrame();
        probe->reachedAfterWait = true;
    }
    Routine StopOther(std::string name) {
        co_await NextFrame();
        StopRoutine(other);
        probe->log.push_back(name + " stopped the other");
    }
    Routine DestroyOwnObject() {
        FrameGuard guard{probe};
        co_await NextFrame();
        // The next line still reads probe through this component, so the object has to stay in
        // memory at least until this step suspends.
        af::Destroy(gameObject);
        probe->reachedAfterStop = true;
        co_await NextFrame();
        probe->reachedAfterWait = true;
    }
    Routine HideOwnObject() {
        FrameGuard guard{probe};
        co_await NextFrame();
        gameObject->SetActive(false);
        probe->reachedAfterStop = true;
        co_await NextFrame();
        probe->reachedAfterWait = true;
    }
    // With frames at 0 the loop is skipped and the exception leaves through StartRoutine. With 2
    // it leaves through the second frame step after the start.
    Routine ThrowAfter(int frames) {
        FrameGuard guard{probe};
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        throw std::runtime_error("sequence failed");
    }
    Routine WaitThenLog(std::string name, double seconds) {
        co_await WaitForSeconds(seconds);
        probe->log.push_back(name);
    }
    // The co_return is what makes this function a coroutine. It ends without suspending, so there
    // is nothing left to hand out a handle for.
    Routine Instant() {
        probe->log.push_back("instant");
        co_return;
    }

private:
    void Mark() {
        probe->resumeFrames.push_back(Time::frameCount());
        probe->resumeTimes.push_back(Time::time());
    }
};

class RoutineTest : public EngineFixture {
protected:
    // Hands every sequencer the same fixture probe, so a test with two of them sees combined
    // counts. A test must call OpenFirst itself before making one.
    Sequencer* MakeSequencer(const std::string& name = "Seq", GameObject* parent = nullptr) {
        auto* s = engine.CreateGameObject(name, parent)->AddComponent<Sequencer>();
        s->probe = &probe;
        return s;
    }
    uint64_t frame() const { return engine.time.frameCount; }
    Probe probe;
};

struct WaitCase {
    const char* name;
    float timeScale;
    double seconds;
    bool realtime;
    int expectedFrames;  // frames from the start to the resume; 0: never within ten seconds
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// Runs 600 frames of a sixtieth of a second, ten seconds in all, and compares the frame of the
// single resume with the frame of the start.
TEST_P(RoutineWaitTest, AWaitLastsItsTimeInTheRightClock) {
    const WaitCase& c = GetParam();
    LogCapture captured;
    OpenFirst();
    Sequencer* s = MakeSequencer();
    StepFrames(1);
    // Set before the routine starts, so the whole wait runs under this scale. At 0.5 a frame adds
    // 1/120 s of scaled time, and a one-second wait takes 120 frames.
    engine.time.timeScale = c.timeScale;
    const uint64_t startFrame = frame();
    s->StartRoutine(s->Waits(1, c.seconds, c.realtime));
    StepFrames(600);
    // Zero stands for "never" here. It cannot clash with a real result, since even a wait of zero
    // or negative length resumes one frame after the start.
    if (c.expectedFrames == 0) {
        EXPECT_TRUE(probe.resumeFrames.empty());
    } else {
        ASSERT_EQ(probe.resumeFrames.size(), 1u);
        EXPECT_EQ(probe.resumeFrames[0] - startFrame, static_cast<uint64_t>(c.expectedFrames));
    }
    // Checked in both directions: the message must appear for the NaN case and must not appear for
    // the other cases.
    EXPECT_EQ(captured.Contains("not a number"), std::isnan(c.seconds));
}

// Scaled waits follow timeScale and never end at scale 0, while real-time waits take 60 frames at
// any scale. Zero, negative and NaN lengths all resume on the next frame, and an infinite one
// never does.
INSTANTIATE_TEST_SUITE_P(Core, RoutineWaitTest,
                         ::testing::Values(WaitCase{"OneSecond", 1, 1.0, false, 60},
                                           WaitCase{"HalfSpeed", 0.5f, 1.0, false, 120},
                                           WaitCase{"Frozen", 0, 1.0, false, 0},
                                           WaitCase{"ShorterThanAFrame", 1, 0.001, false, 1},
                                           WaitCase{"Zero", 1, 0, false, 1},
                                           WaitCase{"Negative", 1, -2, false, 1},
                                           WaitCase{"NotANumber", 1, std::nan(""), false, 1},  // logged
                                           WaitCase{"Forever", 1, HUGE_VAL, false, 0},
                                           WaitCase{"RealtimeAtHalfSpeed", 0.5f, 1.0, true, 60},
                                           WaitCase{"RealtimeFrozen", 0, 1.0, true, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards against waits drifting. Steps of 0.05 s have no exact binary form, so a strict comparison
// could find the clock a hair short of 0.1 s and make a wait last three frames instead of two.
TEST_F(RoutineTest, TenWaitsOfATenthAtTwentyFramesASecondTakeExactlyOneSecond) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    StepFrames(1, 0.05);
    const uint64_t startFrame = frame();
    const double startTime = engine.time.time;
    s->StartRoutine(s->Waits(10, 0.1, false));
    StepFrames(30, 0.05);
    ASSERT_EQ(probe.resumeFrames.size(), 10u);
    // Wait 0 ends 2 frames after the start and wait 9 ends after 20 frames, which is 20 × 0.05 = 1
    // s.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(probe.resumeFrames[i] - startFrame, 2 * (i + 1)) << "wait " << i;
    EXPECT_NEAR(probe.resumeTimes.back() - startTime, 1.0, 1e-9);
}

// At 60 frames a second, 0.99 s and 0.995 s are 59.4 and 59.7 frames, so both fall due on frame 60
// together with the full second. Start order then decides, not the earlier wake time: "a" comes
// before "b".
TEST_F(RoutineTest, RoutinesDueInTheSameFrameResumeInStartOrder) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    s->StartRoutine(s->WaitThenLog("a: 1 s", 1.0));
    s->StartRoutine(s->WaitThenLog("b: 0.99 s", 0.99));  // wakes earlier, in the same frame
    s->StartRoutine(s->WaitThenLog("c: 0.5 s", 0.5));
    s->StartRoutine(s->WaitThenLog("d: 0.995 s", 0.995));
    StepFrames(59);
    EXPECT_EQ(probe.log, (Log{"c: 0.5 s"}));
    StepFrames(1);
    EXPECT_EQ(probe.log, (Log{"c: 0.5 s", "a: 1 s", "b: 0.99 s", "d: 0.995 s"}));
}

TEST_F(RoutineTest, NextFrameResumesOnEachFollowingFrame) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    const uint64_t startFrame = frame();
    s->StartRoutine(s->Frames(3));
    StepFrames(5);
    EXPECT_EQ(probe.resumeFrames, (std::vector<uint64_t>{startFrame + 1, startFrame + 2, startFrame + 3}));
    EXPECT_EQ(probe.framesDestroyed, 1);
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnceAndAFinishedRoutineGivesAnEmptyHandle) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    RoutineHandle h = s->StartRoutine(s->Steps("s"));
    EXPECT_EQ(probe.log, (Log{"s.1"}));
    EXPECT_TRUE(engine.routines.IsRunning(h));

    RoutineHandle done = s->StartRoutine(s->Instant());
    EXPECT_EQ(probe.log.back(), "instant");
    EXPECT_EQ(done, RoutineHandle{});
    EXPECT_FALSE(engine.routines.IsRunning(done));
    // Only the Steps routine is still waiting. The instant one was never left in the count.
    EXPECT_EQ(engine.routines.liveCount(), 1u);
}

TEST_F(RoutineTest, StopThroughAHandleAndStaleHandlesDoNothing) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    RoutineHandle first = s->StartRoutine(s->Frames(100));
    StepFrames(2);
    s->StopRoutine(first);
    EXPECT_EQ(probe.framesDestroyed, 1) << "a stopped routine's frame goes at once";
    EXPECT_FALSE(engine.routines.IsRunning(first));
    StepFrames(3);
    EXPECT_EQ(probe.resumeFrames.size(), 2u);

    s->StopRoutine(first);  // stale
    RoutineHandle second = s->StartRoutine(s->Frames(100));
    EXPECT_NE(first, second);
    s->StopRoutine(first);  // stale, even if its slot now holds the second routine
    EXPECT_TRUE(engine.routines.IsRunning(second));
    StepFrames(1);
    // Two resumes came from the first routine before its stop, and the third comes from the second
    // routine. A stale stop that hit the reused slot would leave the count at 2.
    EXPECT_EQ(probe.resumeFrames.size(), 3u);
}

TEST_F(RoutineTest, StoppingItselfTakesEffectAtTheNextSuspension) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    s->self = s->StartRoutine(s->StopSelf());
    StepFrames(1);
    EXPECT_TRUE(probe.reachedAfterStop) << "the rest of the running step still runs";
    EXPECT_EQ(probe.framesDestroyed, 1);
    StepFrames(3);
    EXPECT_FALSE(probe.reachedAfterWait);
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

// Both routines are due in the first frame. If the stopper was started first, the victim must be
// skipped although it is due in the pass already under way, so it has 0 resumes. If the victim was
// started first, it has resumed once before the stop.
TEST_F(RoutineTest, StoppingAnotherFromInsideStopsItEvenIfItIsDueInTheSameFrame) {
    OpenFirst();
    for (bool stopperFirst : {true, false}) {
        SCOPED_TRACE(stopperFirst ? "stopper started first" : "victim started first");
        probe = {};
        Sequencer* s = MakeSequencer();
        if (stopperFirst) {
            RoutineHandle stopper = s->StartRoutine(s->StopOther("stopper"));
            s->other = s->StartRoutine(s->Frames(10));
            EXPECT_TRUE(engine.routines.IsRunning(stopper));
        } else {
            s->other = s->StartRoutine(s->Frames(10));
            s->StartRoutine(s->StopOther("stopper"));
        }
        StepFrames(4);
        EXPECT_EQ(probe.log, (Log{"stopper stopped the other"}));
        EXPECT_EQ(probe.resumeFrames.size(), stopperFirst ? 0u : 1u);
        EXPECT_EQ(probe.framesDestroyed, 1);
        EXPECT_EQ(engine.routines.liveCount(), 0u);
        // Removes this round's object, and the step lets the removal happen before the next round
        // starts with a new sequencer.
        engine.Destroy(s->gameObject);
        StepFrames(1);
    }
}

TEST_F(RoutineTest, ARoutineThatStartsAnotherRunsItAtOnceAndBothGoOnInStartOrder) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    s->StartRoutine(s->Parent());
    for (int i = 0; i < 4; ++i) {
        // The marker separates frames, so the expected log also pins down in which frame each part
        // ran.
        probe.log.push_back("--");
        StepFrames(1);
    }
    // In the first step the parent resumes before its child because it was started first, although
    // the child had logged before parent.2. From the second step on, child comes before late for
    // the same reason.
    EXPECT_EQ(probe.log, (Log{"parent.1", "child.1", "parent.2",                      //
                              "--", "parent.3", "late.1", "parent.4", "child.2",  // late started mid-pass waits
                              "--", "child.3", "late.2",                          //
                              "--", "late.3",                                     //
                              "--"}));
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineTest, AnOwnerRemovedWhileItsRoutineWaitsNeverResumesIt) {
    struct Way {
        const char* name;
        bool fromInside;
    };
    OpenFirst();
    for (Way way : {Way{"destroyed from outside", false}, Way{"destroyed from its own routine", true}}) {
        SCOPED_TRACE(way.name);
        probe = {};
        Sequencer* s = MakeSequencer();
        // Turns false once the component is gone, which lets the test ask about it without
        // touching the raw pointer.
        Ref<Sequencer> ref = s;
        if (way.fromInside) {
            s->StartRoutine(s->DestroyOwnObject());
        } else {
            s->StartRoutine(s->Frames(100));
            StepFrames(1);
            engine.Destroy(s->gameObject);
        }
        StepFrames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(probe.framesDestroyed, 1);
        // Taken after the frame in which the object goes, so the comparison below covers the five
        // frames that follow.
        const size_t resumes = probe.resumeFrames.size();
        StepFrames(5);
        EXPECT_EQ(probe.resumeFrames.size(), resumes);
        // Only DestroyOwnObject sets this flag, so it must be true exactly when the removal came
        // from inside.
        EXPECT_EQ(probe.reachedAfterStop, way.fromInside);
        EXPECT_FALSE(probe.reachedAfterWait);
        EXPECT_EQ(engine.routines.liveCount(), 0u);
    }
}

TEST_F(RoutineTest, HidingAnObjectStopsTheRoutinesAtAndBelowIt) {
    OpenFirst();
    GameObject* parent = engine.CreateGameObject("Parent");
    Sequencer* below = MakeSequencer("Below", parent);
    below->StartRoutine(below->Frames(100));
    StepFrames(2);
    // Only the parent is switched off. The routine below it must stop as well, and switching the
    // parent on again does not bring it back: the count stays at the 2 resumes made before.
    parent->SetActive(false);
    EXPECT_EQ(probe.framesDestroyed, 1) << "hiding stops at once";
    parent->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(probe.resumeFrames.size(), 2u);

    // Hiding its own object from inside: the running step finishes, nothing after the next wait runs.
    probe = {};
    below->StartRoutine(below->HideOwnObject());
    StepFrames(1);
    // Proves that the routine really got as far as hiding its object, so the checks below are not
    // passed by a routine that never ran.
    EXPECT_FALSE(below->gameObject->activeSelf());
    EXPECT_TRUE(probe.reachedAfterStop);
    EXPECT_EQ(probe.framesDestroyed, 1);
    below->gameObject->SetActive(true);
    StepFrames(3);
    EXPECT_FALSE(probe.reachedAfterWait);
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineTest, RoutinesCannotStartOnAHiddenObjectOrFromOnDestroy) {
    OpenFirst();
    LogCapture captured;
    Sequencer* hidden = MakeSequencer("Hidden");
    hidden->gameObject->SetActive(false);
    EXPECT_EQ(hidden->StartRoutine(hidden->Frames(5)), RoutineHandle{});

    // The sequencer hears OnDestroy first; a routine started on it afterwards, from its neighbour's
    // OnDestroy, would be left running on freed memory.
    Sequencer* s = MakeSequencer("Dying");
    Recorder* neighbour = AddRecorder(s->gameObject, "Neighbour");
    neighbour->onDestroy = [s](Recorder&) { s->StartRoutine(s->Frames(5)); };
    engine.Destroy(s->gameObject);
    StepFrames(3);
    EXPECT_TRUE(probe.resumeFrames.empty());
    EXPECT_EQ(engine.routines.liveCount(), 0u);
    // Two starts are refused in this test, one on the hidden object and one on the dying object,
    // and exactly two lines may be logged in all.
    EXPECT_EQ(captured.lines.size(), 2u);
    EXPECT_TRUE(captured.Contains("inactive"));
}

// The throwing routine sits between two others in start order, so the test covers both one that
// was resumed before the exception and one whose turn comes after it.
TEST_F(RoutineTest, AnExceptionInARoutineReachesTheCallerOfStepAndTheOthersGoOn) {
    OpenFirst();
    Sequencer* s = MakeSequencer();
    s->StartRoutine(s->Frames(10));
    s->StartRoutine(s->ThrowAfter(2));
    Sequencer* later = MakeSequencer("Later");
    later->StartRoutine(later->Frames(10));
    StepFrames(1);
    EXPECT_EQ(probe.resumeFrames.size(), 2u);
    try {
        StepFrames(1);
        ADD_FAILURE() << "the exception did not reach Step's caller";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sequence failed");
    }
    EXPECT_EQ(probe.framesDestroyed, 1) << "the failed routine is gone";
    // Counted after the failing frame, so the test leaves open whether the later routine was still
    // resumed in it. From here, 3 frames times 2 routines gives 6 more resumes.
    const size_t before = probe.resumeFrames.size();
    StepFrames(3);
    EXPECT_EQ(probe.resumeFrames.size(), before + 6) << "both other routines still resume every frame";
    EXPECT_EQ(engine.routines.liveCount(), 2u);

    // Here the throw comes before any suspension, so it reaches the caller of StartRoutine
    // directly. The live count below shows that the failed start left nothing behind.
    EXPECT_THROW(s->StartRoutine(s->ThrowAfter(0)), std::runtime_error);
    EXPECT_EQ(engine.routines.liveCount(), 2u);
}

// A script of waits; each resume is logged as (id, frame).
struct ScriptedWait {
    WaitKind kind;
    // Read only for the two timed kinds; a frame wait ignores it.
    double seconds;
};

class Scripted : public Component {
public:
    std::vector<std::pair<int, uint64_t>>* resumes = nullptr;
    // The waits are copied into the coroutine frame, so the loop's reference stays valid across
    // suspensions even when the test's own vector of models reallocates.
    Routine Run(int id, std::vector<ScriptedWait> waits) {
        for (const ScriptedWait& w : waits) {
            if (w.kind == WaitKind::Seconds)
                co_await WaitForSeconds(w.seconds);
            else if (w.kind == WaitKind::RealSeconds)
                co_await WaitForSecondsRealtime(w.seconds);
            else
                co_await NextFrame();
            resumes->push_back({id, Time::frameCount()});
        }
    }
};

// The scheduler against the plain rule, over random starts, stops and time scales: on each frame,
// every routine whose wait is over (and that did not start waiting this frame) resumes, in start order.
TEST_F(RoutineTest, MatchesThePlainRuleUnderRandomStartsStopsAndTimeScales) {
    OpenFirst();
    auto* host = engine.CreateGameObject("Host")->AddComponent<Scripted>();
    std::vector<std::pair<int, uint64_t>> actual, expected;
    host->resumes = &actual;
    struct Model {
        std::vector<ScriptedWait> waits;
        // Index of the wait in progress. It equals waits.size() once the routine has finished.
        size_t next = 0;
        // Measured on the scaled or the real-time clock depending on the kind of the current wait,
        // and compared only with that same clock.
        double wakeAt = 0;
        // The first frame in which this wait may end, however short it is.
        uint64_t readyFrame = 0;
        bool stopped = false;
        RoutineHandle handle;
    };
    std::vector<Model> models;
    // The fixed seed makes a failure repeat with the same script.
    RandomSource rng(2024);
    // Has to run at the same clock reading at which the real routine begins its wait: just before
    // a start, or right after the step that resumed it.
    auto arm = [this](Model& m) {  // the model's view of a new wait, from the current clock
        const ScriptedWait& w = m.waits[m.next];
        m.readyFrame = engine.time.frameCount + 1;
        m.wakeAt = w.kind == WaitKind::Seconds       ? engine.time.time + w.seconds
                   : w.kind == WaitKind::RealSeconds ? engine.time.realtimeSinceStartup + w.seconds
                                                     : 0;
    };
    for (int frame = 0; frame < 400; ++frame) {
        for (int n = rng.Range(0, 4); n > 0; --n) {  // some new routines
            Model m;
            for (int k = rng.Range(1, 12); k > 0; --k) {
                const int kind = rng.Range(0, 10);
                // Kinds 0 to 5 are scaled waits, 6 and 7 real-time waits, and 8 and 9 frame waits.
                m.waits.push_back({kind < 6 ? WaitKind::Seconds : kind < 8 ? WaitKind::RealSeconds : WaitKind::Frame,
                                   kind < 9 ? rng.Range(0.f, 0.4f) : 100.0});
            }
            arm(m);
            // The id is the index this model is about to get in models, so ids rise in start
            // order. Run logs nothing before its first wait, so starting it adds no entry to
            // actual.
            m.handle = host->StartRoutine(host->Run(static_cast<int>(models.size()), m.waits));
            models.push_back(m);
        }
        if (!models.empty() && rng.Range(0, 3) == 0) {  // stop one, perhaps already finished
            Model& victim = models[rng.Range(0, static_cast<int>(models.size()))];
            // Stopping happens between steps, so it counts from the coming frame on. For a
            // finished routine the handle is stale and the call must change nothing.
            host->StopRoutine(victim.handle);
            victim.stopped = true;
        }
        // Picks 0, 0.5 or 1. At 0 the scaled waits stand still while real-time and frame waits go
        // on, which mixes the order in which routines fall due.
        if (rng.Range(0, 20) == 0) engine.time.timeScale = static_cast<float>(rng.Range(0, 3)) * 0.5f;

        StepFrames(1);
        const uint64_t f = engine.time.frameCount;
        // Walking the models by rising id yields the expected resumes in start order, with no
        // sorting.
        for (size_t id = 0; id < models.size(); ++id) {
            Model& m = models[id];
            if (m.stopped || m.next == m.waits.size() || f < m.readyFrame) continue;
            const WaitKind kind = m.waits[m.next].kind;
            const double clock = kind == WaitKind::RealSeconds ? engine.time.realtimeSinceStartup : engine.time.time;
            // The tolerance absorbs rounding in a clock summed from many small steps: a wait due
            // at 0.3 counts as over when the clock reads 0.29999999.
            if (kind != WaitKind::Frame && clock + 1e-6 < m.wakeAt) continue;
            expected.push_back({static_cast<int>(id), f});
            // A routine begins its next wait in the same step that ended the last one, so the
            // model arms it with this frame's clock. That sets readyFrame to f + 1 and allows one
            // resume a frame at most.
            if (++m.next < m.waits.size()) arm(m);
        }
        // Compares the whole history on each frame and stops at the first difference, so the
        // failure names the frame where the scheduler left the rule.
        ASSERT_EQ(actual, expected) << "frame " << f;
    }
    size_t running = 0;
    for (const Model& m : models) running += !m.stopped && m.next < m.waits.size();
    EXPECT_EQ(engine.routines.liveCount(), running);
    // Keeps the test from passing on a script in which hardly anything was resumed.
    EXPECT_GT(expected.size(), 500u) << "the script exercised the scheduler";
}

// Must not be inlined: it needs a stack frame of its own, whose address then tells how deep the
// caller sits.
__attribute__((noinline)) uintptr_t StackMark() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

class ChainLink : public Component {
public:
    int links = 0;
    // The starting values are reversed extremes, so the first mark replaces both.
    uintptr_t lowest = UINTPTR_MAX, highest = 0;
    // Notes the depth twice, once under StartRoutine and once when resumed by the scheduler,
    // because the stack could grow along either path.
    Routine Link(int remaining) {
        Note();
        co_await NextFrame();
        Note();
        ++links;
        // The next link is started while this one is still running. It suspends at its own
        // co_await and returns here, so the calls do not nest from link to link.
        if (remaining > 1) StartRoutine(Link(remaining - 1));
    }

private:
    void Note() {
        const uintptr_t mark = StackMark();
        lowest = std::min(lowest, mark);
        highest = std::max(highest, mark);
    }
};

TEST_F(RoutineTest, ATenThousandLongChainOfRoutinesDoesNotGrowTheStack) {
    OpenFirst();
    auto* chain = engine.CreateGameObject("Chain")->AddComponent<ChainLink>();
    chain->StartRoutine(chain->Link(10000));
    // A link takes one frame, since one started during a pass waits for the next. The 10000 links
    // need 10000 frames, and one is to spare.
    StepFrames(10001);
    EXPECT_EQ(chain->links, 10000);
    // 64 KiB over 10000 links is under 7 bytes a link, far less than one nested call would take,
    // so growth along the chain would exceed it.
    EXPECT_LT(chain->highest - chain->lowest, 64u * 1024) << "the stack grew along the chain";
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

}  // namespace
}  // namespace af::test
