// The trigger world's rules: one Enter and one Leave per pass, discrete detection, switching off
// and destroying, stale handles, static pairs, the malformed-shape message, and event order.
#include "platform/physics/TriggerWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "support/LogCapture.h"

namespace af::physics {
namespace {

struct Seen {
    TriggerEvent::Kind kind;
    int a, b;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << (s.kind == TriggerEvent::Enter ? "Enter(" : "Leave(") << s.a << "," << s.b << ")";
}

class TriggerWorldTest : public ::testing::Test {
protected:
    // User pointers are the addresses of tags[n], reported back as n.
    ProxyId Add(int tag, bool dynamic, float x, float y, float hx = 0.5f, float hy = 0.5f) {
        ProxyId id = world.Create(&tags[tag], dynamic);
        world.SetShape(id, WorldShape::Box({x, y}, {hx, hy}, 0));
        return id;
    }
    void Move(ProxyId id, float x, float y, float hx = 0.5f, float hy = 0.5f) {
        world.SetShape(id, WorldShape::Box({x, y}, {hx, hy}, 0));
    }
    std::vector<Seen> Step() {
        world.Step(events);
        std::vector<Seen> out;
        for (const TriggerEvent& e : events)
            out.push_back({e.kind, static_cast<int>(static_cast<int*>(e.a) - tags), static_cast<int>(static_cast<int*>(e.b) - tags)});
        return out;
    }
    static Seen Enter(int a, int b) { return {TriggerEvent::Enter, a, b}; }
    static Seen Leave(int a, int b) { return {TriggerEvent::Leave, a, b}; }

    TriggerWorld world;
    std::vector<TriggerEvent> events;
    int tags[32] = {};
};

using Nothing = std::vector<Seen>;

class PassThrough : public TriggerWorldTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// A bullet sweeping across an enemy in small steps: exactly one Enter, when the bullet's front
// edge first passes the enemy's, and one Leave, when its back edge clears the far side.
TEST_P(PassThrough, GivesOneEnterAndOneLeave) {
    auto [enemyDynamic, bulletDynamic] = GetParam();
    Add(0, enemyDynamic, 0, 0, 0.6f, 0.6f);
    ProxyId bullet = Add(1, bulletDynamic, -3, 0.3f, 0.15f, 0.075f);
    int enters = 0, leaves = 0;
    float enteredAt = NAN, leftAt = NAN;
    for (int k = 0; k <= 60; ++k) {
        float x = -3 + 0.1f * k;
        Move(bullet, x, 0.3f, 0.15f, 0.075f);
        for (const Seen& s : Step()) {
            EXPECT_EQ(s.a, 0);
            EXPECT_EQ(s.b, 1);
            if (s.kind == TriggerEvent::Enter) ++enters, enteredAt = x;
            else ++leaves, leftAt = x;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
    EXPECT_NEAR(enteredAt, -0.7f, 1e-4);  // front edge at -0.55 just past -0.6
    EXPECT_NEAR(leftAt, 0.8f, 1e-4);      // back edge at 0.65 clear of 0.6 (at 0.55 still inside)
}

INSTANTIATE_TEST_SUITE_P(Bodies, PassThrough,
                         ::testing::Values(std::make_tuple(false, true), std::make_tuple(true, false),
                                           std::make_tuple(true, true)));

TEST_F(TriggerWorldTest, TeleportThroughWithinOneStepGivesNothing) {
    Add(0, false, 0, 0);
    ProxyId bullet = Add(1, true, -5, 0);
    EXPECT_EQ(Step(), Nothing{});
    Move(bullet, 0, 0);  // passes the enemy between two steps
    Move(bullet, 5, 0);
    EXPECT_EQ(Step(), Nothing{});
}

TEST_F(TriggerWorldTest, TeleportIntoOverlapEntersOnceUntilItLeaves) {
    Add(0, false, 0, 0);
    ProxyId bullet = Add(1, true, -5, 0);
    Step();
    Move(bullet, 0.2f, 0);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    for (float x : {0.1f, -0.3f, 0.4f}) {
        Move(bullet, x, 0);
        EXPECT_EQ(Step(), Nothing{});
    }
    Move(bullet, 9, 0);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1)}));
    EXPECT_EQ(Step(), Nothing{});
}

TEST_F(TriggerWorldTest, SwitchingOffLeavesAndSwitchingOnEntersAgain) {
    Add(0, false, 0, 0);
    ProxyId bullet = Add(1, true, 0.5f, 0);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    world.SetEnabled(bullet, false);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1)}));
    EXPECT_EQ(Step(), Nothing{});
    world.SetEnabled(bullet, true);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    // Off and on again between two steps: still the same overlap.
    world.SetEnabled(bullet, false);
    world.SetEnabled(bullet, true);
    EXPECT_EQ(Step(), Nothing{});
}

TEST_F(TriggerWorldTest, DestroyEndsOverlapsWithTheDestroyedSidesPointer) {
    Add(0, false, 0, 0);
    ProxyId bullet = Add(1, true, 0.5f, 0);
    Add(2, true, -0.4f, 0);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1), Enter(0, 2), Enter(1, 2)}));
    world.Destroy(bullet);
    EXPECT_FALSE(world.IsValid(bullet));
    EXPECT_EQ(world.User(bullet), nullptr);
    EXPECT_EQ(world.ProxyCount(), 2u);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1), Leave(1, 2)}));
    EXPECT_EQ(Step(), Nothing{});
}

TEST_F(TriggerWorldTest, PairWithBothSidesGoneEndsSilently) {
    ProxyId a = Add(0, true, 0, 0);
    ProxyId b = Add(1, true, 0.5f, 0);
    ProxyId c = Add(2, true, 10, 0);
    ProxyId d = Add(3, true, 10.5f, 0);
    ProxyId e = Add(4, true, 20, 0);
    ProxyId f = Add(5, true, 20.5f, 0);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1), Enter(2, 3), Enter(4, 5)}));
    world.SetEnabled(a, false);
    world.SetEnabled(b, false);
    world.Destroy(c);
    world.Destroy(d);
    world.Destroy(e);
    world.SetEnabled(f, false);
    EXPECT_EQ(Step(), Nothing{});
    world.SetEnabled(a, true);
    world.SetEnabled(b, true);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
}

TEST_F(TriggerWorldTest, StaleHandlesAreIgnoredAfterTheSlotIsReused) {
    Add(0, false, 0, 0);
    ProxyId old = Add(1, true, 5, 0);
    Step();
    world.Destroy(old);
    Step();
    ProxyId fresh = Add(2, true, 0.5f, 0);
    ASSERT_EQ(fresh.index, old.index);  // the slot comes back...
    ASSERT_NE(fresh.generation, old.generation);  // ...under a new generation
    world.SetShape(old, WorldShape::Box({50, 50}, {1, 1}, 0));
    world.SetEnabled(old, false);
    world.SetDynamic(old, false);
    world.Destroy(old);
    EXPECT_TRUE(world.IsValid(fresh));
    EXPECT_EQ(world.User(fresh), &tags[2]);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 2)}));
    world.Destroy(ProxyId{});
    world.Destroy(ProxyId{12345, 0});
    EXPECT_EQ(Step(), Nothing{});
}

TEST_F(TriggerWorldTest, DestroyedSlotIsNotReusedBeforeItsLeaveIsOut) {
    Add(0, false, 0, 0);
    ProxyId bullet = Add(1, true, 0.5f, 0);
    Step();
    world.Destroy(bullet);
    ProxyId next = Add(2, true, 0.4f, 0);
    EXPECT_NE(next.index, bullet.index);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1), Enter(0, 2)}));
}

TEST_F(TriggerWorldTest, StaticCollidersNeverMeet) {
    Add(0, false, 0, 0);
    ProxyId other = Add(1, false, 0.2f, 0);
    EXPECT_EQ(Step(), Nothing{});
    world.SetDynamic(other, true);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    world.SetDynamic(other, false);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1)}));
}

// Slots are reused, so creation order differs from storage order; events must follow creation.
TEST_F(TriggerWorldTest, EventsComeLeavesFirstInCreationOrder) {
    ProxyId p0 = Add(0, true, 100, 0);
    ProxyId p1 = Add(1, true, 100, 0);
    ProxyId p2 = Add(2, true, 100, 0);
    Step();
    world.Destroy(p1);
    world.Destroy(p0);
    Step();
    ProxyId p3 = Add(3, true, 0, 0);  // takes p0's old slot
    ProxyId p4 = Add(4, true, 0, 0);  // takes p1's old slot
    ProxyId area = Add(5, false, 0, 0, 10, 10);
    Move(p2, 0, 0);
    ASSERT_LT(p4.index, p2.index);
    EXPECT_EQ(Step(), (std::vector{Enter(2, 3), Enter(2, 4), Enter(2, 5), Enter(3, 4), Enter(3, 5), Enter(4, 5)}));

    Move(p4, 50, 50);
    Move(p3, 50, 50);
    ProxyId late = Add(6, true, 0, 0);
    EXPECT_EQ(Step(), (std::vector{Leave(2, 3), Leave(2, 4), Leave(3, 5), Leave(4, 5), Enter(2, 6), Enter(5, 6)}));
    (void)area;
    (void)late;
}

// A short and a tall box with the same left and right edges (a tie in the sweep's order, between
// two groups, since only one moves), a far-away collider stretching the scene and a row of small
// ones beside: the pair must enter once.
TEST_F(TriggerWorldTest, BoxesWithEqualEdgesInAFarStretchedSceneEnterOnce) {
    for (int k = 0; k < 5; ++k) Add(10 + k, false, 20.0f + 3 * k, 20, 0.1f, 0.1f);
    Add(20, false, 1.0e4f, 1.0e4f, 0.1f, 0.1f);
    Add(0, false, 0.2f, 0.5f, 0.1f, 0.45f);   // y 0.05 .. 0.95
    Add(1, true, 0.2f, 3.05f, 0.1f, 2.25f);   // y 0.8 .. 5.3
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    EXPECT_EQ(Step(), Nothing{});
}

// Proxies are grouped by filter and motion; a program that keeps trying new masks makes the world
// rebuild its table of groups from the proxies still alive. Pairs must meet as their filters say
// through every rebuild: here proxy k meets proxy k + 1 (a chain along x) and no other.
TEST_F(TriggerWorldTest, ManyDistinctFiltersKeepMeetingAsTheySay) {
    std::vector<ProxyId> ids;
    for (int k = 0; k < 30; ++k) {
        ids.push_back(Add(k, true, 0.8f * k, 0));
        // Category k % 3 bit; meets the neighbours' categories only. The mask's high bits make
        // every proxy's filter distinct and change at each round.
        const uint32_t own = 1u << (k % 3), neighbours = (1u << ((k + 1) % 3)) | (1u << ((k + 2) % 3));
        world.SetFilter(ids.back(), own, neighbours | (uint32_t(k) << 8));
    }
    std::vector<Seen> expected;
    for (int k = 0; k + 1 < 30; ++k) expected.push_back(Enter(k, k + 1));
    EXPECT_EQ(Step(), expected);
    for (int round = 1; round <= 4; ++round) {
        for (int k = 0; k < 30; ++k) {
            const uint32_t own = 1u << (k % 3), neighbours = (1u << ((k + 1) % 3)) | (1u << ((k + 2) % 3));
            world.SetFilter(ids[k], own, neighbours | (uint32_t(k + 30 * round) << 8));
        }
        EXPECT_EQ(Step(), Nothing{}) << "round " << round;
        EXPECT_LE(world.LastStepStats().groups, 64u + 30u) << "groups nobody is in are never dropped";
    }
    // Proxy 1 stops meeting anyone: both its pairs end.
    world.SetFilter(ids[1], 1u << 1, 0);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1), Leave(1, 2)}));
}

TEST_F(TriggerWorldTest, MalformedShapeIsLoggedOnceAndMeetsNothing) {
    test::LogCapture log;
    const std::vector<std::string>& lines = log.lines;
    Add(0, false, 0, 0);
    ProxyId bad = world.Create(&tags[1], true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    world.SetShape(bad, WorldShape::Box({nan, 0}, {1, 1}, 0));
    world.SetShape(bad, WorldShape::Box({nan, 0}, {1, 1}, 0));
    EXPECT_EQ(Step(), Nothing{});
    EXPECT_EQ(lines.size(), 1u);
    Move(bad, 0, 0);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    world.SetShape(bad, WorldShape::Circle({0, 0}, nan));
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1)}));
    world.SetBox(bad, {0, 0}, {0.5f, 0.5f}, 30);
    EXPECT_EQ(Step(), (std::vector{Enter(0, 1)}));
    world.SetBox(bad, {0, 0}, {0.5f, 0.5f}, nan);
    EXPECT_EQ(Step(), (std::vector{Leave(0, 1)}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("malformed"), std::string::npos);
    EXPECT_NE(lines[2].find("rotation"), std::string::npos);
}

}  // namespace
}  // namespace af::physics
