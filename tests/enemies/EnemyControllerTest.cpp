// Enemy movement: the three rules in play, the leave along the enemy's own axes while the ship is down,
// and the shared leave flag that exactly one enemy consumes.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyFixture.h"

namespace af::test {
namespace {

constexpr float kTol = 1e-4f;

class EnemyMovement : public EnemyFixture {
protected:
    // Movement only: the ship's trigger is off, so an enemy reaching it does not die on contact.
    EnemyMovement() { player->GetComponent<BoxCollider2D>()->enabled = false; }
    EnemyController* Controller(GameObject* enemy) { return enemy->GetComponent<EnemyController>(); }
    Vector3 At(GameObject* o) { return o->transform.position(); }
};

TEST_F(EnemyMovement, KeepDistanceHoldsInsideItsRangeAndNeverBacksOff) {
    GameObject* e = MakeEnemy({.shipType = 1, .attackRange = 5, .speed = 5, .at = {3, 0, 0}});
    Frames(30);
    EXPECT_FLOAT_EQ(At(e).x, 3);
    // The ship comes closer: the enemy does not retreat.
    player->transform.SetPosition({1, 0, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(At(e).x, 3);
    // The ship goes away: the enemy follows until it is back inside the range, and stops there.
    player->transform.SetPosition({20, 0, 0});
    Frame();
    EXPECT_NEAR(At(e).x, 3.1f, kTol);
    Frames(200);
    float gap = Vector3::Distance(At(e), player->transform.position());
    EXPECT_LT(gap, 5);
    EXPECT_GE(gap, 5 - 0.1f - kTol);
}

TEST_F(EnemyMovement, OnlyTypeZeroClingsAndTwoHomesEveryOtherTypeKeepsItsDistance) {
    struct Case {
        float type;
        float expectedX;  // after one step from x = 3, inside a range of 5
    };
    const Case cases[] = {{0, 2.9f}, {1, 3}, {3, 3}, {4, 3}, {5, 3}, {7.5f, 3}, {-1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shipType " + std::to_string(c.type));
        GameObject* e = MakeEnemy({.shipType = c.type, .attackRange = 5, .speed = 5, .at = {3, 0, 0}});
        Frame();
        EXPECT_NEAR(At(e).x, c.expectedX, kTol);
        EXPECT_EQ(Controller(e)->typeEnemy, c.type);
        Destroy(e);
        Frame();
    }
}

TEST_F(EnemyMovement, ClingMovesInThreeDimensionsAndArrivesWithoutOvershoot) {
    GameObject* far = MakeEnemy({.shipType = 0, .speed = 5, .at = {4, 3, 1}});
    GameObject* near = MakeEnemy({.shipType = 0, .speed = 5, .at = {0.05f, 0, 0.02f}});
    Frame();
    const float d = Vector3{4, 3, 1}.magnitude();
    EXPECT_NEAR(At(far).x, 4 - 0.1f * 4 / d, kTol);
    EXPECT_NEAR(At(far).y, 3 - 0.1f * 3 / d, kTol);
    EXPECT_NEAR(At(far).z, 1 - 0.1f * 1 / d, kTol);
    // A step longer than the gap lands exactly on the ship.
    EXPECT_EQ(At(near), (Vector3{0, 0, 0}));
}

TEST_F(EnemyMovement, HomingTurnsTowardTheShipAndFliesAlongItsNose) {
    struct Case {
        const char* name;
        float rotation;
        Vector3 ship;
        float angularVelocity;
        Vector2 velocity;
    };
    // up = the enemy's facing; turn = dir.x * up.y - dir.y * up.x; spin = -200 * turn.
    const Case cases[] = {
        {"ship to the right", 0, {10, 0, 0}, -200, {0, 5}},
        {"ship to the left", 0, {-10, 0, 0}, 200, {0, 5}},
        {"ship dead ahead", 0, {0, 10, 0}, 0, {0, 5}},
        {"facing down, ship to the right", 180, {10, 0, 0}, 200, {0, -5}},
        {"facing left, ship up and right", 90, {3, 4, 0}, -160, {-5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform.SetPosition(c.ship);
        GameObject* e = MakeEnemy({.shipType = 2, .speed = 5, .at = {0, 0, 0}, .rotation = c.rotation});
        Frame();
        auto* rb = e->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(rb->angularVelocity, c.angularVelocity, 1e-3f);
        EXPECT_NEAR(rb->velocity.x, c.velocity.x, kTol);
        EXPECT_NEAR(rb->velocity.y, c.velocity.y, kTol);
        // The 6 degrees a second come on top of the spin that the step integrates.
        EXPECT_NEAR(e->transform.rotationZ(), c.rotation + 6 * 0.02f + c.angularVelocity * 0.02f, 1e-3f);
        EXPECT_NEAR(At(e).x, c.velocity.x * 0.02f, kTol);
        EXPECT_NEAR(At(e).y, c.velocity.y * 0.02f, kTol);
        Destroy(e);
        Frame();
    }
}

TEST_F(EnemyMovement, HomingTypeWithoutBodyIsReportedAndStaysPut) {
    GameObject* e = MakeEnemy({.shipType = 2, .speed = 5, .at = {3, 0, 0}, .body = false});
    Frames(3);
    EXPECT_EQ(At(e), (Vector3{3, 0, 0}));
    EXPECT_TRUE(Logged("homing type without a 2D rigid body"));
}

TEST_F(EnemyMovement, OutOfPlayEveryEnemyLeavesAlongItsOwnAxis) {
    struct Case {
        float randomDir;
        Vector2 step;  // per physics step, for an enemy turned 90 degrees (its up is the world's left)
    };
    const Case cases[] = {{0, {-0.1f, 0}}, {1, {0, -0.1f}}, {2, {0, 0.1f}}, {3, {0.1f, 0}}, {4, {0, 0}}, {1.5f, {0, 0}}};
    for (GameState state : {GameState::DEAD, GameState::GAMEOVER, GameState::MENU})
        for (const Case& c : cases) {
            SCOPED_TRACE("state " + std::to_string(int(state)) + ", randomDir " + std::to_string(c.randomDir));
            run->gameState = state;
            GameObject* e = MakeEnemy({.shipType = 0, .speed = 5, .at = {5, 5, 0}, .rotation = 90});
            Controller(e)->randomDir = c.randomDir;
            Frames(2);
            EXPECT_NEAR(At(e).x, 5 + 2 * c.step.x, kTol);
            EXPECT_NEAR(At(e).y, 5 + 2 * c.step.y, kTol);
            Destroy(e);
            Frame();
        }
}

TEST_F(EnemyMovement, HomingEnemyFacingDownLeavesDownTheScreenAndKeepsItsDrift) {
    player->transform.SetPosition({0, -50, 0});
    GameObject* e = MakeEnemy({.shipType = 2, .speed = 5, .at = {0, 0, 0}, .rotation = 180});
    Frame();
    auto* rb = e->GetComponent<Rigidbody2D>();
    const Vector2 drift = rb->velocity;
    const float spin = rb->angularVelocity;
    ASSERT_NEAR(drift.y, -5, kTol);
    run->gameState = GameState::DEAD;
    const float y = At(e).y;
    Frame();
    // Local up is down the screen: 0.1 from the leave and 0.1 from the kept velocity.
    EXPECT_NEAR(At(e).y, y - 0.2f, 1e-3f);
    EXPECT_EQ(rb->velocity, drift);
    EXPECT_EQ(rb->angularVelocity, spin);
}

TEST_F(EnemyMovement, LeaveFlagIsConsumedByExactlyOneEnemyStepOutsidePlay) {
    GameObject* enemies[] = {MakeEnemy({.shipType = 1, .at = {20, 0, 0}}), MakeEnemy({.shipType = 1, .at = {0, 20, 0}}),
                             MakeEnemy({.shipType = 1, .at = {-20, 0, 0}})};
    engine.random.ScriptInts({2, 3});
    // Raised in play it waits: enemies only react to it while the ship is down.
    EnemyController::goToVoid = true;
    Frames(5);
    EXPECT_TRUE(EnemyController::goToVoid);
    EXPECT_EQ(engine.random.scriptedLeft(), 2u);

    run->gameState = GameState::DEAD;
    Frame();
    EXPECT_FALSE(EnemyController::goToVoid);
    EXPECT_EQ(engine.random.scriptedLeft(), 1u);
    int drew = 0, up = 0;
    for (GameObject* e : enemies) {
        drew += Controller(e)->randomDir == 2;
        up += Controller(e)->randomDir == 0;
    }
    EXPECT_EQ(drew, 1);
    EXPECT_EQ(up, 2);
    Frames(10);
    EXPECT_EQ(engine.random.scriptedLeft(), 1u);

    // The next raising again changes a single enemy.
    EnemyController::goToVoid = true;
    Frame();
    EXPECT_EQ(engine.random.scriptedLeft(), 0u);
    int three = 0;
    for (GameObject* e : enemies) three += Controller(e)->randomDir == 3;
    EXPECT_EQ(three, 1);
}

}  // namespace
}  // namespace af::test
