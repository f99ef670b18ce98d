// Steering and aiming: the two sticks (fed here by the gamepad, as a real one does), the keyboard axes,
// and the sticks' panel fading.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"

namespace af::test {
namespace {

class ShipSticks : public ShipFixture {
protected:
    void Hold(Vector2 move, Vector2 aim) {
        device.next.leftStick = move;
        device.next.rightStick = aim;
    }
    float AimRotation() const { return ship.playerRotate->transform.rotationZ(); }
};

TEST_F(ShipSticks, PanelAlphaFollowsHowFarTheStickIsPushed) {
    // Alphas after each frame of holding the stick (from a released stick at full alpha).
    struct Case {
        const char* what;
        Vector2 stick;
        std::vector<float> alphas;
    } cases[] = {
        {"released", {0, 0}, {1, 1, 1}},
        {"half right: m = 0.5", {0.5f, 0}, {0.5f, 0.5f, 0.5f}},
        {"a little: m = 0.7", {0, -0.3f}, {0.7f, 0.7f, 0.7f}},
        {"full right: m = 0 flickers", {1, 0}, {0, 0.2f, 0, 0.2f}},
        {"|h| + |v| = 1 diagonally", {0.5f, -0.5f}, {0, 0.2f, 0, 0.2f}},
        {"m = 0.1 alternates with 0.2", {0.9f, 0}, {0.1f, 0.2f, 0.1f, 0.2f}},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold({0, 0}, {0, 0});
        Frame();
        ASSERT_EQ(moveGroup->alpha, 1);
        ASSERT_EQ(aimGroup->alpha, 1);
        Hold(c.stick, c.stick);
        for (float a : c.alphas) {
            Frame();
            EXPECT_NEAR(moveGroup->alpha, a, 1e-6f);
            EXPECT_NEAR(aimGroup->alpha, a, 1e-6f);
        }
    }
}

TEST_F(ShipSticks, StickAndKeyboardAddUpAlongTheScreenAxes) {
    struct Case {
        const char* what;
        Vector2 stick;
        KeyCode key;
        float timeScale;
        Vector2 moved;  // in one second of real time at speed 8
    } cases[] = {
        {"stick right", {1, 0}, KeyCode::None, 1, {8, 0}},
        {"stick half down", {0, -0.5f}, KeyCode::None, 1, {0, -4}},
        {"keyboard up", {0, 0}, KeyCode::Up, 1, {0, 8}},
        {"stick and key together", {0.5f, 0}, KeyCode::D, 1, {12, 0}},
        {"slow motion halves it", {1, 0}, KeyCode::None, 0.5f, {4, 0}},
        {"paused", {1, 0}, KeyCode::W, 0, {0, 0}},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.stick, {0, 0});
        if (c.key != KeyCode::None) device.SetKey(c.key, true);
        engine.time.timeScale = c.timeScale;
        Frame();  // the stick's value reaches the ship at the next frame start
        const Vector3 from = ship.root->transform.position();
        Frames(60);
        const Vector3 to = ship.root->transform.position();
        EXPECT_NEAR(to.x - from.x, c.moved.x, 1e-3f);
        EXPECT_NEAR(to.y - from.y, c.moved.y, 1e-3f);
        EXPECT_EQ(ship.root->transform.rotationZ(), 0);  // the root never turns
        if (c.key != KeyCode::None) device.SetKey(c.key, false);
    }
    engine.time.timeScale = 1;
}

TEST_F(ShipSticks, TheShipNeitherMovesNorAimsWhileDown) {
    Launch();
    run->gameState = GameState::DEAD;
    Hold({1, 0}, {1, 0});
    device.SetKey(KeyCode::Right, true);
    Frames(30);
    EXPECT_EQ(ship.root->transform.position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(AimRotation(), 0);
}

TEST_F(ShipSticks, TheTurretPointsAlongTheAimAndKeepsItOnRelease) {
    struct Case {
        Vector2 aim;
        float rotation;  // the turret's up axis along the stick
    } cases[] = {{{0, 1}, 0}, {{1, 0}, -90}, {{-1, 0}, 90}, {{0.5f, 0.5f}, -45}, {{0, -0.4f}, -180}};
    Launch();
    for (const Case& c : cases) {
        Hold({0, 0}, c.aim);
        Frames(2);
        EXPECT_NEAR(AimRotation(), c.rotation, 1e-3f) << c.aim.x << ", " << c.aim.y;
        const Vector3 up = ship.playerRotate->transform.up();
        const Vector2 dir = c.aim.normalized();
        EXPECT_NEAR(up.x, dir.x, 1e-4f);
        EXPECT_NEAR(up.y, dir.y, 1e-4f);
        Hold({0, 0}, {0, 0});
        Frames(3);
        EXPECT_NEAR(AimRotation(), c.rotation, 1e-3f) << "released";
    }
}

}  // namespace
}  // namespace af::test
