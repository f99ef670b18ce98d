// Routines that compose: awaiting children (one, or several side by side), awaiting an event's next raise,
// and what happens to the waits when a parent, a child, the owner or the waiter goes away. Most of the
// faults here would be use-after-free, so the suite also runs under AddressSanitizer.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace af::test {
namespace {

// Kept outside the component so it can be read once the component is gone.
struct Trace {
    Log log;
    int framesDestroyed = 0;
};

struct FrameGuard {
    Trace* trace;
    ~FrameGuard() { ++trace->framesDestroyed; }
};

// Owns an event other objects raise; it may be destroyed while routines wait on it.
class Announcer : public Component {
public:
    Event<int> onNumber;
    Event<> onPing;
    Event<int, std::string> onPair;
};

class Composer : public Component {
public:
    Trace* trace = nullptr;
    RoutineHandle parentHandle;
    Ref<Announcer> announcer;

    Routine Child(std::string name, int frames) {
        FrameGuard guard{trace};
        Note(name + " starts");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        Note(name + " ends");
    }
    Routine SecondsChild(std::string name, double seconds) {
        co_await WaitForSeconds(seconds);
        Note(name + " ends");
    }
    Routine AwaitOne(int frames) {
        FrameGuard guard{trace};
        Note("parent before");
        co_await Child("child", frames);
        Note("parent after");
        co_await NextFrame();
        Note("parent done");
    }
    Routine AwaitAll() {
        FrameGuard guard{trace};
        co_await All(Child("a", 3), Child("b", 1), Child("c", 5));
        Note("all ended");
    }
    Routine Nested() {
        FrameGuard guard{trace};
        co_await AwaitOne(4);
        Note("outer after");
    }
    // A chain of children that end at once must neither grow the stack nor cost a frame each.
    Routine ManyInstant(int count) {
        for (int i = 0; i < count; ++i) co_await Instant();
        Note("instant chain done");
    }
    Routine Instant() { co_return; }
    Routine TimedSequence() {
        co_await SecondsChild("one second", 1.0);
        co_await WaitForSeconds(0.5);
        Note("half a second later");
    }
    Routine StopsItsParent() {
        FrameGuard guard{trace};
        co_await NextFrame();
        StopRoutine(parentHandle);
        Note("child went on after stopping its parent");
        co_await NextFrame();
        Note("child resumed after its parent was stopped");
    }
    Routine StopsItsParentAtOnce() {
        StopRoutine(parentHandle);
        Note("first child stopped its parent");
        co_await NextFrame();
        Note("first child resumed");
    }
    Routine ParentOfStopper(bool atOnce) {
        FrameGuard guard{trace};
        if (atOnce) {
            co_await NextFrame();  // so its handle is known
            co_await All(StopsItsParentAtOnce(), Child("second child", 2));
        } else {
            co_await StopsItsParent();
        }
        Note("parent resumed");
    }
    Routine WaitNumber() {
        FrameGuard guard{trace};
        Ref<Announcer> source = announcer;
        const int value = co_await source->onNumber.NextRaise();
        Note("got " + std::to_string(value));
    }
    Routine WaitPairThenPing() {
        Ref<Announcer> source = announcer;
        auto [number, text] = co_await source->onPair.NextRaise();
        Note("pair " + std::to_string(number) + " " + text);
        co_await source->onPing.NextRaise();
        Note("ping");
    }
    // Waits for a ping while a side sequence runs; the ping's handler stops nothing, the side ends later.
    Routine PingOrChild() {
        Ref<Announcer> source = announcer;
        co_await All(WaitPing(source), Child("side", 3));
        Note("ping and side both over");
    }
    Routine WaitPing(Ref<Announcer> source) {
        co_await source->onPing.NextRaise();
        Note("pinged");
    }

private:
    void Note(const std::string& what) {
        trace->log.push_back(std::to_string(Time::frameCount()) + " " + what);
    }
};

class RoutineCompositionTest : public EngineFixture {
protected:
    void SetUp() override { OpenFirst(); }
    Composer* MakeComposer(const std::string& name = "Composer") {
        auto* c = engine.CreateGameObject(name)->AddComponent<Composer>();
        c->trace = &trace;
        return c;
    }
    Announcer* MakeAnnouncer() { return engine.CreateGameObject("Announcer")->AddComponent<Announcer>(); }
    // A log entry at a frame counted from Begin().
    std::string F(int offset, const std::string& what) const { return std::to_string(start + offset) + " " + what; }
    void Begin() { start = engine.time.frameCount; }

    Trace trace;
    uint64_t start = 0;
};

TEST_F(RoutineCompositionTest, AParentResumesInTheFrameItsChildEnds) {
    Composer* c = MakeComposer();
    Begin();
    c->StartRoutine(c->AwaitOne(2));
    StepFrames(5);
    EXPECT_EQ(trace.log, (Log{F(0, "parent before"), F(0, "child starts"), F(2, "child ends"), F(2, "parent after"),
                              F(3, "parent done")}));
    EXPECT_EQ(trace.framesDestroyed, 2);
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineCompositionTest, AllRunsTheChildrenSideBySideAndHandsBackWhenTheLastEnds) {
    Composer* c = MakeComposer();
    Begin();
    c->StartRoutine(c->AwaitAll());
    StepFrames(7);
    EXPECT_EQ(trace.log, (Log{F(0, "a starts"), F(0, "b starts"), F(0, "c starts"), F(1, "b ends"), F(3, "a ends"),
                              F(5, "c ends"), F(5, "all ended")}));
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineCompositionTest, ChildrenThatEndAtOnceCostNoFrameAndNoStack) {
    Composer* c = MakeComposer();
    Begin();
    EXPECT_EQ(c->StartRoutine(c->ManyInstant(20000)), RoutineHandle{}) << "the whole chain ran inside Start";
    EXPECT_EQ(trace.log, (Log{F(0, "instant chain done")}));

    // Waits in a child and in its parent add up exactly.
    trace = {};
    Begin();
    c->StartRoutine(c->TimedSequence());
    StepFrames(100);
    EXPECT_EQ(trace.log, (Log{F(60, "one second ends"), F(90, "half a second later")}));
}

TEST_F(RoutineCompositionTest, StoppingAParentStopsTheChildrenItWaitsFor) {
    struct Case {
        const char* name;
        bool nested;
    };
    for (Case k : {Case{"a child", false}, Case{"a child awaiting a grandchild", true}}) {
        SCOPED_TRACE(k.name);
        trace = {};
        Composer* c = MakeComposer();
        RoutineHandle h = k.nested ? c->StartRoutine(c->Nested()) : c->StartRoutine(c->AwaitOne(10));
        StepFrames(2);
        c->StopRoutine(h);
        EXPECT_EQ(trace.framesDestroyed, k.nested ? 3 : 2) << "every frame of the family goes at once";
        EXPECT_FALSE(engine.routines.IsRunning(h));
        EXPECT_EQ(engine.routines.liveCount(), 0u);
        const Log before = trace.log;
        StepFrames(12);
        EXPECT_EQ(trace.log, before);
    }
}

TEST_F(RoutineCompositionTest, AChildThatStopsItsParentEndsAtItsNextSuspension) {
    Composer* c = MakeComposer();
    Begin();
    c->parentHandle = c->StartRoutine(c->ParentOfStopper(false));
    StepFrames(4);
    EXPECT_EQ(trace.log, (Log{F(1, "child went on after stopping its parent")}));
    EXPECT_EQ(trace.framesDestroyed, 2);
    EXPECT_EQ(engine.routines.liveCount(), 0u);

    // Stopped by its first child while it was starting them: the second never starts.
    trace = {};
    Begin();
    c->parentHandle = c->StartRoutine(c->ParentOfStopper(true));
    StepFrames(4);
    EXPECT_EQ(trace.log, (Log{F(1, "first child stopped its parent")}));
    EXPECT_EQ(trace.framesDestroyed, 1);
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineCompositionTest, AnOwnerDestroyedMidWaitTakesItsWholeFamilyAndItsSubscriptionsAlong) {
    struct Case {
        const char* name;
        bool hide;  // hidden instead of destroyed
    };
    for (Case k : {Case{"destroyed", false}, Case{"hidden", true}}) {
        SCOPED_TRACE(k.name);
        trace = {};
        Announcer* a = MakeAnnouncer();
        Composer* c = MakeComposer();
        c->announcer = a;
        c->StartRoutine(c->Nested());
        c->StartRoutine(c->WaitNumber());
        StepFrames(2);
        EXPECT_EQ(engine.routines.liveCount(), 4u);
        EXPECT_EQ(a->onNumber.subscriberCount(), 1u);
        if (k.hide)
            c->gameObject->SetActive(false);
        else
            engine.Destroy(c->gameObject);
        StepFrames(1);
        EXPECT_EQ(trace.framesDestroyed, 4);
        EXPECT_EQ(engine.routines.liveCount(), 0u);
        EXPECT_EQ(a->onNumber.subscriberCount(), 0u) << "the waiter's subscription was dropped";
        const Log before = trace.log;
        a->onNumber.Raise(7);
        StepFrames(10);
        EXPECT_EQ(trace.log, before);
        engine.Destroy(a->gameObject);
        if (k.hide) engine.Destroy(c->gameObject);
        StepFrames(1);
    }
}

TEST_F(RoutineCompositionTest, ARaiseWakesTheWaiterOnceWithItsValues) {
    Announcer* a = MakeAnnouncer();
    Composer* c = MakeComposer();
    c->announcer = a;
    a->onNumber.Raise(1);  // before the wait: not seen
    c->StartRoutine(c->WaitNumber());
    c->StartRoutine(c->WaitPairThenPing());
    StepFrames(2);
    EXPECT_TRUE(trace.log.empty());

    // Raised outside the routines pass (as from Update): resumed in this frame's pass.
    Begin();
    a->onNumber.Raise(42);
    a->onNumber.Raise(43);  // the wait took one raise only
    a->onPing.Raise();      // not yet waited for
    a->onPair.Raise(5, "five");
    EXPECT_TRUE(trace.log.empty()) << "a raise does not run the routine inside the handler list";
    StepFrames(1);
    EXPECT_EQ(trace.log, (Log{F(1, "got 42"), F(1, "pair 5 five")}));
    EXPECT_EQ(a->onNumber.subscriberCount(), 0u);
    EXPECT_EQ(a->onPing.subscriberCount(), 1u);
    a->onPing.Raise();
    StepFrames(1);
    EXPECT_EQ(trace.log.back(), F(2, "ping"));
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

TEST_F(RoutineCompositionTest, ARaiseFromInsideARoutineWakesTheWaiterInTheSamePass) {
    Announcer* a = MakeAnnouncer();
    Composer* c = MakeComposer();
    c->announcer = a;
    c->StartRoutine(c->PingOrChild());
    auto* raiser = engine.CreateGameObject("Raiser")->AddComponent<FrameAction>();
    Begin();
    raiser->Run(1, [a] { a->onPing.Raise(); });
    StepFrames(4);
    EXPECT_EQ(trace.log, (Log{F(0, "side starts"), F(1, "pinged"), F(3, "side ends"), F(3, "ping and side both over")}));
}

TEST_F(RoutineCompositionTest, AStoppedWaiterIsNotWokenAndAGoneEventLeavesItWaiting) {
    Announcer* a = MakeAnnouncer();
    Composer* c = MakeComposer();
    c->announcer = a;
    RoutineHandle h = c->StartRoutine(c->WaitNumber());
    StepFrames(1);
    c->StopRoutine(h);
    EXPECT_EQ(a->onNumber.subscriberCount(), 0u);
    a->onNumber.Raise(3);
    StepFrames(2);
    EXPECT_TRUE(trace.log.empty());
    EXPECT_EQ(trace.framesDestroyed, 1);

    // Stopped after the raise but before the pass: the wake finds nothing to resume.
    h = c->StartRoutine(c->WaitNumber());
    a->onNumber.Raise(4);
    c->StopRoutine(h);
    StepFrames(2);
    EXPECT_TRUE(trace.log.empty());

    // The event's owner goes while a routine waits on it: the routine waits on, harmlessly, until stopped.
    h = c->StartRoutine(c->WaitNumber());
    engine.Destroy(a->gameObject);
    StepFrames(3);
    EXPECT_TRUE(engine.routines.IsRunning(h));
    c->StopRoutine(h);
    EXPECT_EQ(trace.framesDestroyed, 3);
    EXPECT_EQ(engine.routines.liveCount(), 0u);
}

}  // namespace
}  // namespace af::test
