/*
 * Checks an orthographic camera on a 1920 by 1080 screen: the mapping between world and pixels,
 * the effect of a parent object, and which camera counts as the main one. The fixture sets the
 * screen size and owns the engine in which MakeCamera creates its objects. Where a test destroys a
 * camera, it steps the engine before going on.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace af::test {
namespace {

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() { Screen::SetSize(1920, 1080); }
    // The position is relative to the parent if there is one. The size is half the visible height
    // in world units.
    Camera* MakeCamera(Vector3 position, float size, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateGameObject("Camera", parent);
        o->transform.localPosition = position;
        Camera* c = o->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
    Engine engine;
};

TEST_F(CameraFixture, WorldAndScreenMapBothWays) {
    struct Case {
        Vector3 camera;
        float size;
        Vector3 world;
        Vector2 screen;
    } cases[] = {
        {{0, 0, -100}, 12, {0, 0, 0}, {960, 540}},
        {{0, 0, -100}, 12, {12, 12, 0}, {960 + 12 * 45, 0}},    // 1080 / 24 = 45 px per unit; y turns down
        {{3, -2, -100}, 12, {3, -14, 0}, {960, 1080}},
        {{0, 0, -100}, 6, {-1, 1, 0}, {960 - 90, 540 - 90}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.camera, c.size);
        const Vector2 s = cam->WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // Only x and y are compared, since a screen point carries no depth.
        const Vector3 back = cam->ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        engine.Destroy(cam->gameObject);
        engine.Step(1.0 / 60);
    }
}

TEST_F(CameraFixture, ViewCentreFollowsTheObjectThroughItsParent) {
    // The shake moves the camera object under a followed parent; both count.
    GameObject* rig = engine.CreateGameObject("Rig");
    rig->transform.localPosition = {10, 5, 0};
    Camera* cam = MakeCamera({0.5f, -0.25f, -100}, 12, rig);
    // The two offsets add up: 10 + 0.5 and 5 - 0.25.
    const Vector2 centre = cam->WorldToScreen({10.5f, 4.75f, 0});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
    EXPECT_NEAR(cam->pixelsPerUnit(), 45, 1e-4f);
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraInCreationOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, 12);
    Camera* second = MakeCamera({}, 12);
    EXPECT_EQ(Camera::main(), first);
    first->enabled = false;
    EXPECT_EQ(Camera::main(), second);
    // Enabled again, so the inactive object alone must rule this camera out.
    first->enabled = true;
    first->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    engine.Destroy(second->gameObject);
    engine.Step(1.0 / 60);
    // The first camera still exists, but its object is inactive, so it can't step in.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace af::test
