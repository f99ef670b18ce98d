// The component layer over the trigger world: messages reach the objects that own the colliders, once
// per pass, including teleports, switched-off colliders and removed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace af {
namespace {

// All recorders of a test write to one log, so the order of its lines is the order in which
// messages were delivered across objects.
struct Log {
    std::vector<std::string> lines;
};

// Turns each trigger message into a line "receiver enter other" or "receiver leave other". The log
// pointer starts as null and is used unchecked, so it must be set before the first step, as Make
// does.
class Recorder : public Component {
public:
    Log* log = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        log->lines.push_back(gameObject->name + " enter " + other.gameObject->name);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        log->lines.push_back(gameObject->name + " leave " + other.gameObject->name);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Log log;        // outlives the engine: its teardown still tells colliders that overlaps ended
    Engine engine;

    // Builds a 1 by 1 box that records its messages; two such boxes overlap when their centres are
    // less than 1 apart on both axes. Without a body the collider counts as static. The engine
    // owns the object, so the returned pointer must not be used after the object is destroyed.
    GameObject* Make(const std::string& name, Vector2 at, bool body) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform.localPosition = {at.x, at.y, 0};
        if (body) o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = {1, 1};
        o->AddComponent<Recorder>()->log = &log;
        return o;
    }
    // Fifty of these steps make one second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }
};

TEST_F(PhysicsFixture, OnePassGivesOneEnterAndOneLeaveOnEachSide) {
    GameObject* bullet = Make("bullet", {-5, 0}, true);
    Make("rock", {0, 0}, false);
    bullet->GetComponent<Rigidbody2D>()->velocity = {10, 0};
    Frames(100);  // two seconds: flies from -5 to +15, through the rock once
    EXPECT_EQ(Count("bullet enter rock"), 1);
    EXPECT_EQ(Count("rock enter bullet"), 1);
    EXPECT_EQ(Count("bullet leave rock"), 1);
    EXPECT_EQ(Count("rock leave bullet"), 1);
    // At 10 units a second for 2 seconds the bullet covers 20 units and ends near 15, which shows
    // that the rock did not stop it.
    EXPECT_GT(bullet->transform.position().x, 14.f);
}

TEST_F(PhysicsFixture, TeleportIntoOverlapEntersOnceAndOutLeavesOnce) {
    GameObject* ship = Make("ship", {-20, 0}, true);
    Make("coin", {0, 0}, false);
    Frames(2);
    ship->transform.SetPosition({0, 0, 0});
    Frames(3);
    ship->transform.SetPosition({20, 0, 0});
    Frames(3);
    // Comparing the whole log checks the order as well as the counts, and shows that staying
    // overlapped for several frames adds no further lines.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ship enter coin", "coin enter ship", "ship leave coin",
                                                   "coin leave ship"}));
}

TEST_F(PhysicsFixture, StaticCollidersNeverMeet) {
    Make("wall", {0, 0}, false);
    Make("obstacle", {0.2f, 0}, false);
    // The boxes are 0.2 apart and overlap from the start, but neither has a body, so no message
    // may come.
    Frames(5);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PhysicsFixture, SwitchedOffColliderLeavesAndEntersAgainWhenSwitchedOn) {
    GameObject* ship = Make("ship", {0, 0}, true);
    Make("enemy", {0.3f, 0}, false);
    Frames(2);
    ship->GetComponent<BoxCollider2D>()->enabled = false;
    Frames(2);
    ship->GetComponent<BoxCollider2D>()->enabled = true;
    Frames(2);
    // One enter comes from the first overlap and one from switching the collider back on, since
    // neither object moved in between.
    EXPECT_EQ(Count("ship enter enemy"), 2);
    EXPECT_EQ(Count("enemy leave ship"), 1);
    EXPECT_EQ(Count("ship leave enemy"), 1);
}

TEST_F(PhysicsFixture, HiddenObjectLeavesAndGetsNoMessagesWhileHidden) {
    GameObject* ship = Make("ship", {0, 0}, true);
    Make("enemy", {0.3f, 0}, false);
    Frames(2);
    ship->SetActive(false);
    Frames(2);
    EXPECT_EQ(Count("enemy leave ship"), 1);
    EXPECT_EQ(Count("ship leave enemy"), 0);  // hidden objects hear nothing
}

TEST_F(PhysicsFixture, RemovedObjectEndsItsOverlapsOnceAndIsNeverNamedAfterwards) {
    GameObject* bullet = Make("bullet", {0, 0}, true);
    Make("enemy", {0.2f, 0}, false);
    Frames(2);
    engine.Destroy(bullet);
    // The count below stays at 1 only if the leave sent on removal is not repeated by a later
    // step.
    Frames(5);  // the world's own late leave for the removed proxy must not arrive a second time
    EXPECT_EQ(Count("enemy leave bullet"), 1);
    EXPECT_EQ(Count("bullet leave enemy"), 0);
    // A fresh collider (which may reuse the freed memory) meets the enemy as itself.
    Make("bullet2", {0.2f, 0}, true);
    Frames(2);
    EXPECT_EQ(Count("enemy enter bullet2"), 1);
    EXPECT_EQ(Count("enemy leave bullet"), 1);
}

// Twenty overlapping boxes with bodies, 0.1 apart, each destroy themselves and whatever they meet,
// so objects vanish while messages about them are still being delivered. No object may be left at
// the end, the rock included.
TEST_F(PhysicsFixture, HandlerDestroyingBothSidesDuringDeliveryIsSafe) {
    class Killer : public Component {
    public:
        void OnTriggerEnter2D(Collider2D& other) override {
            Destroy(other.gameObject);
            Destroy(gameObject);
        }
    };
    for (int i = 0; i < 20; ++i) {
        GameObject* a = Make("a" + std::to_string(i), {i * 0.1f, 0}, true);
        a->AddComponent<Killer>();
    }
    Make("rock", {0, 0}, false);
    Frames(3);
    // Objects carry the tag "Untagged" unless it is changed, so this search would find any
    // survivor.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Untagged").size(), 0u);
}

TEST_F(PhysicsFixture, LayerTableKeepsListedTagsApartAndEveryOtherPairMeeting) {
    // The tag is set after the collider is added but before the first step, so the first overlaps
    // are already judged by it.
    auto tagged = [&](const std::string& name, const std::string& tag, float x) {
        GameObject* o = Make(name, {x, 0}, true);
        o->tag = tag;
        return o;
    };
    tagged("shot1", "shot", 0);
    tagged("shot2", "shot", 0.1f);
    tagged("foe", "foe", 0.2f);
    tagged("crate", "Untagged", 0.3f);
    // A listed pair is kept apart whichever side comes first, and naming a tag with itself keeps
    // its own members apart.
    Physics2D::Of(engine).SetLayers({{{"shot", "shot"}, {"shot", "foe"}}});
    Frames(2);
    EXPECT_EQ(Count("shot1 enter shot2"), 0);
    EXPECT_EQ(Count("shot1 enter foe"), 0);
    EXPECT_EQ(Count("foe enter shot2"), 0);
    EXPECT_EQ(Count("shot1 enter crate"), 1) << "a tag the table does not name meets everything";
    EXPECT_EQ(Count("foe enter crate"), 1);
    // A new table applies at once: pairs it keeps apart end as leaves, pairs it lets meet enter.
    Physics2D::Of(engine).SetLayers({{{"shot", "Untagged"}}});
    Frames(2);
    EXPECT_EQ(Count("shot1 leave crate"), 1);
    EXPECT_EQ(Count("shot1 enter shot2"), 1);
    EXPECT_EQ(Count("shot1 enter foe"), 1);
    // Neither table lists foe with Untagged, so this overlap must go on through the change without
    // a leave.
    EXPECT_EQ(Count("foe leave crate"), 0);
}

TEST_F(PhysicsFixture, RemovalTellsPartnersInTheOrderTheyMetWhateverLeftBetween) {
    // A big area holding many small colliders, some of which leave again: the contact lists are
    // reshuffled by each leave, yet removing the area tells the rest in their meeting order.
    GameObject* area = engine.CreateGameObject("area");
    area->AddComponent<BoxCollider2D>()->size = {40, 40};
    std::vector<GameObject*> inside;
    for (int i = 0; i < 12; ++i) {
        // They start at -100, well outside the area, whose 40-unit side reaches only 20 units from
        // its centre.
        inside.push_back(Make("s" + std::to_string(i), {-100, 0}, true));
    }
    for (int i : {5, 2, 9, 0, 11, 7, 1, 3, 10, 4, 8, 6}) {  // they meet the area in this order
        inside[size_t(i)]->transform.localPosition = {float(i), 0, 0};
        // Stepping after each single move gives every object its own meeting time, which fixes the
        // order the test relies on.
        Frames(1);
    }
    for (int i : {9, 1, 4}) engine.Destroy(inside[size_t(i)]);
    inside[11]->transform.localPosition = {-100, 0, 0};
    Frames(1);
    // Twelve went in, three were destroyed and one moved out, which leaves eight.
    ASSERT_EQ(area->GetComponent<Collider2D>()->touching().size(), 8u);
    // Clearing here drops the leave already logged by s11, so what follows comes from removing the
    // area.
    log.lines.clear();
    engine.Destroy(area);
    Frames(1);
    // This is the meeting order 5, 2, 9, 0, 11, 7, 1, 3, 10, 4, 8, 6 with 9, 1, 4 and 11 taken
    // out.
    const std::vector<std::string> expected = {"s5 leave area", "s2 leave area", "s0 leave area", "s7 leave area",
                                               "s3 leave area", "s10 leave area", "s8 leave area", "s6 leave area"};
    std::vector<std::string> leaves;
    for (const std::string& l : log.lines)
        if (l.find(" leave area") != std::string::npos) leaves.push_back(l);
    EXPECT_EQ(leaves, expected);
    // Objects 9, 1 and 4 are left out because they were destroyed and their pointers must not be
    // followed. The rest sit a whole unit apart, edge to edge, and the empty lists show that this
    // does not count as touching.
    for (int i : {5, 2, 0, 7, 3, 10, 8, 6, 11})
        EXPECT_TRUE(inside[size_t(i)]->GetComponent<Collider2D>()->touching().empty()) << i;
}

// Fifty steps of 0.02 s at velocity (2, -1) and 90 degrees a second must give (2, -1) and a
// quarter turn; the tolerances allow for float error building up over the steps.
TEST_F(PhysicsFixture, BodiesIntegrateVelocityAndSpinInFixedSteps) {
    GameObject* o = Make("mover", {0, 0}, true);
    auto* body = o->GetComponent<Rigidbody2D>();
    body->velocity = {2, -1};
    body->angularVelocity = 90;
    Frames(50);  // one second of 0.02 s steps
    EXPECT_NEAR(o->transform.position().x, 2, 1e-3);
    EXPECT_NEAR(o->transform.position().y, -1, 1e-3);
    EXPECT_NEAR(o->transform.localEulerAngles.z, 90, 1e-2);
    // With time scaled to 0 the steps still run but add no game time, so the body stays at 2
    // although its velocity is unchanged.
    engine.time.timeScale = 0;
    Frames(10);
    EXPECT_NEAR(o->transform.position().x, 2, 1e-3);
}

}  // namespace
}  // namespace af
