// GetComponent remembers its answers per object and type: what it answers must stay what a fresh walk
// over the components would answer, as components are added and objects are removed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/Engine.h"

namespace af::test {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
// An interface beside the component base, as widgets implement pointer handling.
class Touchable {
public:
    virtual ~Touchable() = default;
};
class Knob : public Component, public Touchable {};

class GetComponentTest : public EngineFixture {};

TEST_F(GetComponentTest, AnswersFollowComponentsAddedAfterTheyWereRemembered) {
    GameObject* o = engine.CreateGameObject("Thing");
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(o->GetComponent<Touchable>(), nullptr);

    auto* square = o->AddComponent<Square>();
    EXPECT_EQ(o->GetComponent<Shape>(), square) << "an absent answer outlived the component that changed it";
    EXPECT_EQ(o->GetComponent<Round>(), nullptr);

    // The first match in adding order wins, before and after more are added.
    auto* round = o->AddComponent<Round>();
    EXPECT_EQ(o->GetComponent<Shape>(), square);
    EXPECT_EQ(o->GetComponent<const Shape>(), square);
    EXPECT_EQ(o->GetComponent<Round>(), round);

    // Through a second base the answer is the adjusted pointer, not the component's own address.
    auto* knob = o->AddComponent<Knob>();
    Touchable* touch = o->GetComponent<Touchable>();
    EXPECT_EQ(touch, static_cast<Touchable*>(knob));
    EXPECT_EQ(o->GetComponent<Touchable>(), touch);
    EXPECT_EQ(square->GetComponent<Knob>(), knob);
}

// ForEachComponent remembers where the last match is: every live match must still be visited, in adding
// order, on the call that learns it and on later ones, after more components are added, and when the
// visit itself asks the object new questions or adds a match.
TEST_F(GetComponentTest, EveryMatchIsVisitedInAddingOrderBeforeAndAfterTheLastIsRemembered) {
    GameObject* o = engine.CreateGameObject("Thing");
    auto visit = [o](auto during) {
        std::vector<const Shape*> out;
        o->ForEachComponent<const Shape>([&](const Shape& s) {
            out.push_back(&s);
            during();
        });
        return out;
    };
    auto shapes = [&visit] { return visit([] {}); };
    using List = std::vector<const Shape*>;
    EXPECT_TRUE(shapes().empty());

    o->AddComponent<Knob>();
    auto* square = o->AddComponent<Square>();
    EXPECT_EQ(shapes(), List{square});
    EXPECT_EQ(shapes(), List{square});

    o->AddComponent<Knob>();
    auto* round = o->AddComponent<Round>();
    o->AddComponent<Knob>();
    for (int call = 0; call < 3; ++call) EXPECT_EQ(shapes(), (List{square, round})) << "call " << call;

    // Questions of other types from inside the visit grow the remembered answers under it.
    auto* square2 = o->AddComponent<Square>();
    const List three{square, round, square2};
    auto askAround = [o] {
        o->GetComponent<Knob>();
        o->GetComponent<Touchable>();
        o->GetComponent<Round>();
        o->GetComponent<Square>();
        o->GetComponent<Component>();
    };
    EXPECT_EQ(visit(askAround), three);
    EXPECT_EQ(shapes(), three);

    // A match added by the visit (and asked for at once) is there the next time, also when the visit was
    // the one learning where the last match is (another component added first forgets that).
    o->AddComponent<Knob>();
    Round* added = nullptr;
    auto addOnce = [o, &added] {
        if (added) return;
        added = o->AddComponent<Round>();
        o->GetComponent<Shape>();
    };
    const std::vector<const Shape*> seen = visit(addOnce);
    EXPECT_EQ(seen.front(), square);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(shapes(), (List{square, round, square2, added}));
}

// What the removal hooks saw, kept outside the objects (they are freed by the end of the step).
struct Seen {
    const Shape* ownDuringRemoval = nullptr;
    const Shape* removedAfterItsTurn = reinterpret_cast<const Shape*>(1);
    const GameObject* foundByName = reinterpret_cast<const GameObject*>(1);
    bool asked = false;
};

// Queues another object from its OnDestroy, so that one is removed after this tree is gone.
class Chain : public Component {
public:
    GameObject* next = nullptr;
    Seen* seen = nullptr;
    void OnDestroy() override {
        seen->ownDuringRemoval = GetComponent<Shape>();
        engine().Destroy(next);
    }
};

class Asker : public Component {
public:
    GameObject* removedFirst = nullptr;
    Seen* seen = nullptr;
    void OnDestroy() override {
        seen->asked = true;
        seen->removedAfterItsTurn = removedFirst->GetComponent<Shape>();
        seen->foundByName = engine().Find("First");
    }
};

TEST_F(GetComponentTest, AnObjectRemovedEarlierInTheSameFlushAnswersNothing) {
    Seen seen;
    GameObject* first = engine.CreateGameObject("First");
    auto* round = first->AddComponent<Round>();
    auto* chain = first->AddComponent<Chain>();
    GameObject* second = engine.CreateGameObject("Second");
    auto* asker = second->AddComponent<Asker>();
    chain->next = second;
    chain->seen = asker->seen = &seen;
    asker->removedFirst = first;
    ASSERT_EQ(first->GetComponent<Shape>(), round);  // remembered before the removal

    engine.Destroy(first);
    engine.Step(kFrame);

    // Its own tree still reads it while being told; once marked gone it answers nothing (no stale
    // pointer to a component that is about to be freed).
    EXPECT_EQ(seen.ownDuringRemoval, round);
    ASSERT_TRUE(seen.asked);
    EXPECT_EQ(seen.removedAfterItsTurn, nullptr);
    EXPECT_EQ(seen.foundByName, nullptr) << "a removed object was still found by name";
    EXPECT_EQ(engine.Find("First"), nullptr);
    EXPECT_EQ(engine.Find("Second"), nullptr);
}

}  // namespace
}  // namespace af::test
