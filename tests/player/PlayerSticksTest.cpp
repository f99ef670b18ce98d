// Steering and aiming: the two sticks (fed here by the gamepad, as a real one does), the movement keys,
// the mouse and the aim keys (the last aiming input used wins), and the sticks' panel fading.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace af::test {
namespace {

class ShipSticks : public ShipFixture {
protected:
    void Hold(Vector2 move, Vector2 aim) {
        device.next.leftStick = move;
        device.next.rightStick = aim;
    }
    float AimRotation() const { return ship.playerRotate->transform.rotationZ(); }
    // A camera over the origin on a 1000 x 500 screen: 12 units up and down from the centre.
    Camera* AddCamera() {
        Screen::SetSize(1000, 500);
        GameObject* o = engine.CreateGameObject("View");
        return o->AddComponent<Camera>();
    }
    void PointAt(const Camera& camera, Vector2 world) { device.MoveMouse(camera.WorldToScreen({world.x, world.y, 0})); }
    // Rotations compared on the circle: -180 and 180 are one aim.
    static float AngleGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.f)); }
};

TEST_F(ShipSticks, PanelAlphaFollowsHowFarTheStickIsPushedAndEasesToIt) {
    // The rule's alphas after each frame of holding the stick (from a released stick at full alpha).
    struct Case {
        const char* what;
        Vector2 stick;
        std::vector<float> alphas;
        float shownLow, shownHigh;  // where the shown alpha settles
    } cases[] = {
        {"released", {0, 0}, {1, 1, 1}, 1, 1},
        {"half right: m = 0.5", {0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0.5f, 0.5f},
        {"a little: m = 0.7", {0, -0.3f}, {0.7f, 0.7f, 0.7f}, 0.7f, 0.7f},
        {"full right: m = 0 alternates with 0.2", {1, 0}, {0, 0.2f, 0, 0.2f}, 0.08f, 0.12f},
        {"|h| + |v| = 1 diagonally", {0.5f, -0.5f}, {0, 0.2f, 0, 0.2f}, 0.08f, 0.12f},
        {"m = 0.1 alternates with 0.2", {0.9f, 0}, {0.1f, 0.2f, 0.1f, 0.2f}, 0.13f, 0.17f},
    };
    Launch();
    const ShipSteering& steering = pc->steeringState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold({0, 0}, {0, 0});
        Frames(60);
        ASSERT_NEAR(moveGroup->alpha, 1, 1e-3f);
        ASSERT_NEAR(aimGroup->alpha, 1, 1e-3f);
        Hold(c.stick, c.stick);
        for (float a : c.alphas) {
            Frame();
            EXPECT_NEAR(steering.moveFade().rule, a, 1e-6f);
            EXPECT_NEAR(steering.aimFade().rule, a, 1e-6f);
        }
        // The panel shows a fade: no step bigger than a fifth of the way, then a steady alpha even where
        // the rule alternates.
        float last = moveGroup->alpha;
        for (int i = 0; i < 60; ++i) {
            Frame();
            EXPECT_LE(std::fabs(moveGroup->alpha - last), 0.2f + 1e-4f);
            last = moveGroup->alpha;
            if (i >= 40) {
                EXPECT_GE(moveGroup->alpha, c.shownLow - 1e-3f);
                EXPECT_LE(moveGroup->alpha, c.shownHigh + 1e-3f);
                EXPECT_NEAR(aimGroup->alpha, moveGroup->alpha, 1e-5f);
            }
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
        {"keyboard up", {0, 0}, KeyCode::W, 1, {0, 8}},
        {"an arrow key aims and moves nothing", {0, 0}, KeyCode::Right, 1, {0, 0}},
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

// The turret points at the world position under the pointer, also as the ship moves under a still mouse.
TEST_F(ShipSticks, TheMouseAimsTheTurretAtThePointersWorldPosition) {
    Camera* camera = AddCamera();
    Launch();
    struct Case {
        Vector2 world;
        float rotation;
    } cases[] = {{{5, 0}, -90}, {{0, -3}, 180}, {{-4, 4}, 45}, {{0, 6}, 0}};
    for (const Case& c : cases) {
        PointAt(*camera, c.world);
        Frame();
        EXPECT_LT(AngleGap(AimRotation(), c.rotation), 0.1f) << c.world.x << ", " << c.world.y;
    }
    // The pointer stays at (0, 6); the ship flies up past it, and the turret turns round to keep on it.
    device.SetKey(KeyCode::W, true);
    Frames(90);  // 12 units up
    device.SetKey(KeyCode::W, false);
    Frame();
    ASSERT_GT(ship.root->transform.position().y, 6);
    EXPECT_LT(AngleGap(AimRotation(), 180), 0.1f);
}

// Mouse, aim keys and the aiming stick (a gamepad's right stick feeds it) take the aim in turn: the last
// one used wins, and an input let go leaves the aim where it was.
TEST_F(ShipSticks, TheLastAimingInputUsedWins) {
    Camera* camera = AddCamera();
    Launch();
    struct Step {
        const char* what;
        std::function<void()> act;
        float rotation;
    } steps[] = {
        {"the mouse right of the ship", [&] { PointAt(*camera, {5, 0}); }, -90},
        {"the up arrow", [&] { device.SetKey(KeyCode::Up, true); }, 0},
        {"the up arrow let go, the mouse still", [&] { device.SetKey(KeyCode::Up, false); }, 0},
        {"the pad's right stick left", [&] { Hold({0, 0}, {-1, 0}); }, 90},
        {"the stick still held, the mouse below", [&] { PointAt(*camera, {0, -5}); }, 180},
        {"L, the stick still held", [&] { device.SetKey(KeyCode::L, true); }, -90},
        {"I with L: up and right", [&] { device.SetKey(KeyCode::I, true); }, -45},
        {"both let go, stick let go", [&] { device = ScriptedInputDevice{}; }, -45},
        {"the stick pushed down", [&] { Hold({0, 0}, {0, -1}); }, 180},
        {"the stick let go", [&] { Hold({0, 0}, {0, 0}); }, 180},
        {"J, the left aim key", [&] { device.SetKey(KeyCode::J, true); }, 90},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        Frames(3);
        EXPECT_LT(AngleGap(AimRotation(), s.rotation), 0.1f) << AimRotation();
    }
}

// Behind the pause panel nothing turns: a mouse moved over the panel leaves the turret as it was.
TEST_F(ShipSticks, NothingAimsWhileTheGameIsFrozen) {
    Camera* camera = AddCamera();
    Launch();
    PointAt(*camera, {5, 0});
    Frame();
    ASSERT_LT(AngleGap(AimRotation(), -90), 0.1f);
    engine.time.timeScale = 0;
    PointAt(*camera, {0, 5});
    Frames(2);
    device.SetKey(KeyCode::Down, true);
    Frames(2);
    EXPECT_LT(AngleGap(AimRotation(), -90), 0.1f);
    engine.time.timeScale = 1;
}

}  // namespace
}  // namespace af::test
