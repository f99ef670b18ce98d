// Events: raise order, unsubscribe removing exactly one matching subscription, subscribers of removed
// components skipped and dropped, and changes made during a raise applying from the next one.
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/CoreTestSupport.h"

namespace af::test {
namespace {

// Subscribes member functions, a free function and callables to one Event<int>, raises it with a
// number and compares the log entries with the expected sequence. Handlers write to the fixture's
// log, which is cleared before each raise, so a result shows exactly who heard that raise and in
// what order. Removal of a listener's object takes effect only after a frame has been stepped.
Log* gFreeLog = nullptr;
// A free function has no object to carry the log, so it may be raised only while an EventTest has
// the global pointer set.
void FreeHandler(int v) { gFreeLog->push_back("free:" + std::to_string(v)); }

// onHear runs after the entry is written, so a listener that changes the event from inside a raise
// is still logged for that raise.
class Listener : public Component {
public:
    Log* log = nullptr;
    std::string name;
    std::function<void(Listener&)> onHear;
    void On(int v) {
        log->push_back(name + ":" + std::to_string(v));
        if (onHear) onHear(*this);
    }
    void Other(int v) { log->push_back(name + " other:" + std::to_string(v)); }
};

class EventTest : public EngineFixture {
protected:
    // The base fixture is built first, so its log already exists when the address is taken.
    EventTest() { gFreeLog = &log; }
    ~EventTest() override { gFreeLog = nullptr; }
    Listener* Make(const std::string& name) {
        // On and Other follow the log pointer without a check, so it must be set before the first
        // raise.
        auto* l = engine.CreateGameObject(name)->AddComponent<Listener>();
        l->log = &log;
        l->name = name;
        return l;
    }
    Log RaiseAndTake(int value) {
        log.clear();
        event.Raise(value);
        return log;
    }
    // Belongs to the derived fixture, so it is destroyed before the engine and the components it
    // refers to.
    Event<int> event;
};

TEST_F(EventTest, RaiseCallsSubscribersInSubscriptionOrder) {
    OpenFirst();
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Subscribe(a, &Listener::On);
    event.Subscribe(&FreeHandler);
    event.Subscribe(b, &Listener::On);
    // A second subscription of the same listener keeps its own place at the end instead of joining
    // the first one.
    event.Subscribe(a, &Listener::Other);
    EXPECT_EQ(RaiseAndTake(3), (Log{"a:3", "free:3", "b:3", "a other:3"}));
}

// The steps share one event, so each expected log starts from what the previous step left.
// Removing one of a's two equal subscriptions turns a, b, a, free into b, a, free: the earliest
// match goes.
TEST_F(EventTest, UnsubscribeRemovesOneMatchingSubscription) {
    OpenFirst();
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* stranger = Make("stranger");
    event.Subscribe(a, &Listener::On);
    event.Subscribe(b, &Listener::On);
    event.Subscribe(a, &Listener::On);
    event.Subscribe(&FreeHandler);

    struct Step {
        const char* name;
        std::function<void()> unsubscribe;
        Log expected;
    };
    const Step steps[] = {
        {"other method of a subscriber", [&] { event.Unsubscribe(b, &Listener::Other); },
         {"a:1", "b:1", "a:1", "free:1"}},
        {"never subscribed", [&] { event.Unsubscribe(stranger, &Listener::On); }, {"a:1", "b:1", "a:1", "free:1"}},
        {"one of two", [&] { event.Unsubscribe(a, &Listener::On); }, {"b:1", "a:1", "free:1"}},
        {"free function", [&] { event.Unsubscribe(&FreeHandler); }, {"b:1", "a:1"}},
        {"free function again", [&] { event.Unsubscribe(&FreeHandler); }, {"b:1", "a:1"}},
        {"the last of a", [&] { event.Unsubscribe(a, &Listener::On); }, {"b:1"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.unsubscribe();
        EXPECT_EQ(RaiseAndTake(1), s.expected);
        // Also checks that the stored count shrinks, since a subscription could otherwise be
        // silent but still kept.
        EXPECT_EQ(event.subscriberCount(), s.expected.size());
    }
}

TEST_F(EventTest, SubscribersOfRemovedComponentsAreSkippedAndDropped) {
    OpenFirst();
    Listener* a = Make("a");
    Listener* b = Make("b");
    event.Subscribe(a, &Listener::On);
    event.Subscribe(b, &Listener::On);
    event.Subscribe(a, &Listener::Other);
    engine.Destroy(a->gameObject);
    EXPECT_EQ(RaiseAndTake(1), (Log{"a:1", "b:1", "a other:1"})) << "a is removed only at the end of the phase";
    // The frame carries out the removal; both of a's subscriptions must end with it, leaving only
    // b's.
    StepFrames(1);
    EXPECT_EQ(RaiseAndTake(2), (Log{"b:2"}));
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    OpenFirst();
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    event.Subscribe(a, &Listener::On);
    event.Subscribe(b, &Listener::On);
    // The done flag lives inside the stored lambda, so the swap of b for c happens in the first
    // raise only.
    a->onHear = [this, b, c, done = false](Listener&) mutable {
        if (done) return;
        done = true;
        event.Unsubscribe(b, &Listener::On);
        event.Subscribe(c, &Listener::On);
    };
    // c leaves during the second raise and is still heard in it, then is missing from the third.
    c->onHear = [this](Listener& self) { event.Unsubscribe(&self, &Listener::On); };
    // b is still called although a has just unsubscribed it, and c, added in the same raise, is
    // not called yet.
    EXPECT_EQ(RaiseAndTake(1), (Log{"a:1", "b:1"}));
    EXPECT_EQ(RaiseAndTake(2), (Log{"a:2", "c:2"}));
    EXPECT_EQ(RaiseAndTake(3), (Log{"a:3"}));
}

TEST_F(EventTest, CallableSubscriptionsKeepOrderLeaveByIdAndEndWithTheirOwner) {
    OpenFirst();
    Listener* owner = Make("owner");
    // Passing owner ties the callable to that component's life. The later one has no owner and can
    // leave only by its id.
    auto first = event.SubscribeCallable([this](int v) { log.push_back("one:" + std::to_string(v)); }, owner);
    event.Subscribe(owner, &Listener::On);
    auto second = event.SubscribeCallable([this](int v) { log.push_back("two:" + std::to_string(v)); });
    EXPECT_EQ(RaiseAndTake(1), (Log{"one:1", "owner:1", "two:1"}));
    event.Unsubscribe(second);
    event.Unsubscribe(second);  // a second time finds nothing and removes nothing else
    EXPECT_EQ(RaiseAndTake(2), (Log{"one:2", "owner:2"}));
    engine.Destroy(owner->gameObject);
    engine.Step(1.0 / 60);
    // Removing the owner ends its callable and its member subscription together.
    EXPECT_EQ(RaiseAndTake(3), Log{});
    event.Unsubscribe(first);  // already gone with its owner
    EXPECT_EQ(event.subscriberCount(), 0u);
}

}  // namespace
}  // namespace af::test
