// The autopilot: its steering as a function of what it sees (dodging, keeping clear, leading the aim,
// pickups, the crowd), the sticks and the restart tap it drives through the input device, and a real
// run of the gameplay scene played by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Autopilot.h"
#include "content/Scenes.h"
#include "content/scenes/GameplayHud.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/DrawList.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "progress/ApplicationManager.h"
#include "run/GameManager.h"
#include "support/RealGame.h"

namespace af {
namespace {

// The closest the ship comes to a threat (beyond touching) when it flies `move` for the look-ahead.
float Clearance(const PilotView& view, Vector2 move, const PilotThreat& t, float seconds = 0.8f) {
    float best = 1e9f;
    for (int k = 0; k <= 16; ++k) {
        const float s = seconds * float(k) / 16;
        const Vector2 ship = view.ship + move * (view.shipSpeed * s);
        best = std::min(best, (ship - (t.position + t.velocity * s)).magnitude() - t.radius - view.shipRadius);
    }
    return best;
}

TEST(PilotSteering, SidestepsABulletThatWouldHitAShipStandingStill) {
    struct Case {
        const char* name;
        PilotThreat shot;
    };
    const Case cases[] = {
        {"from the right", {{3, 0}, {-6, 0}, 0.15f}},
        {"from above, slightly off", {{0.2f, 4}, {0, -7}, 0.15f}},
        {"diagonal", {{3, 3}, {-4, -4}, 0.15f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PilotView view;
        view.shots = {c.shot};
        ASSERT_LT(Clearance(view, {}, c.shot), 0) << "holding still would be hit";
        const PilotDecision d = DecideSteering(view);
        EXPECT_NEAR(d.move.magnitude(), 1, 1e-4f);
        EXPECT_GT(Clearance(view, d.move, c.shot), 0.5f);
    }
}

TEST(PilotSteering, KeepsClearOfEnemiesAndWallsAndLeadsItsAim) {
    PilotView view;
    view.ship = {4, 0};
    // A chaser coming from the left, a wall just to the right.
    view.bodies = {{{1.5f, 0}, {5, 0}, 0.5f}};
    view.walls = {{{5.2f, 0}, {0.3f, 20}, 0}};
    const PilotDecision d = DecideSteering(view);
    EXPECT_GT(Clearance(view, d.move, view.bodies[0]), 0.3f);
    for (int k = 1; k <= 8; ++k) {
        const Vector2 p = view.ship + d.move * (view.shipSpeed * 0.1f * float(k));
        EXPECT_LT(p.x + view.shipRadius, 4.9f) << "into the wall at step " << k;
    }
    EXPECT_GT(d.aim.x, -1.01f);
    EXPECT_LT(d.aim.x, -0.99f) << "the chaser is dead ahead on the left";
}

TEST(PilotAim, NearestThreatFirstAndAheadOfAMovingOne) {
    PilotView view;
    view.bulletSpeed = 20;
    view.bodies = {{{0, -30}, {}, 1}, {{10, 0}, {0, 5}, 0.5f}};
    const Vector2 aim = DecideAim(view);
    // About half a second of flight: the target will be some 2.5 units further up.
    EXPECT_NEAR(aim.y / aim.x, 0.25f, 0.02f);
    // A homing bullet closer than any ship is the one to shoot down.
    view.targets = {{{0, 3}, {0, -7}, 0.2f}};
    EXPECT_GT(DecideAim(view).y, 0.99f);
    EXPECT_EQ(DecideAim(PilotView{}), (Vector2{}));
}

TEST(PilotSteering, GoesForAPickupWhenThePathIsSafeAndBackToTheCrowd) {
    // Far or near: the look-ahead running past a pickup still collects it.
    for (Vector2 pickup : {Vector2{5, 5}, Vector2{1.5f, -0.5f}}) {
        PilotView view;
        view.pickups = {pickup};
        EXPECT_GT(Vector2::Dot(DecideSteering(view).move, pickup.normalized()), 0.95f);
    }

    // Far from the fight (all enemies well to the right) it drifts back toward it.
    PilotView lonely;
    lonely.bodies = {{{22, 1}, {}, 0.5f}, {{24, -1}, {}, 0.5f}, {{23, 3}, {}, 0.5f}};
    EXPECT_GT(DecideSteering(lonely).move.x, 0.9f);

    // In the middle of a quiet ring there is nothing to gain by moving.
    PilotView calm;
    for (int i = 0; i < 8; ++i) {
        const float a = 0.785398f * float(i);
        calm.bodies.push_back({{9 * std::cos(a), 9 * std::sin(a)}, {}, 0.5f});
    }
    EXPECT_EQ(DecideSteering(calm).move, (Vector2{}));
}

// ---------------------------------------------------------------- driving the device

class PilotFixture : public ::testing::Test {
protected:
    PilotFixture() {
        PlayerPrefs::SetBackend(&store);
        Screen::SetSize(1920, 1080);
        Input::SetDevice(&device);
        engine.GetSystem<UISystem>();
        hud = BuildGameplayHud(engine);
        ship = engine.CreateGameObject("Ship");
        ship->tag = "Player";
        run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
        run->enabled = false;  // its fields are the run; its sequences never start
        run->playerPos = ship;
        run->deadScreen = hud.deadScreen;
        pilot = &InstallAutopilot(engine, device);
    }
    ~PilotFixture() override {
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
    }
    void Frame() { engine.Step(1.0 / 60); }

    MemorySettingsStore store;
    ScriptedInputDevice device;
    Engine engine;
    GameplayHud hud;
    GameObject* ship = nullptr;
    GameManager* run = nullptr;
    Autopilot* pilot = nullptr;
};

TEST_F(PilotFixture, SticksFlyAndAimInPlayAndRestWhileTheShipIsDown) {
    GameObject* enemy = engine.CreateGameObject("Enemy");
    enemy->tag = "Enemy";
    enemy->transform.localPosition = {6, 0, 0};
    Frame();
    EXPECT_NEAR(device.next.rightStick.x, 1, 1e-4f);
    EXPECT_NEAR(device.next.rightStick.y, 0, 1e-4f);

    run->gameState = GameState::DEAD;
    Frame();
    EXPECT_EQ(device.next.leftStick, (Vector2{}));
    EXPECT_EQ(device.next.rightStick, (Vector2{}));
}

TEST_F(PilotFixture, AtTheGameOverItTapsRestartThroughThePointer) {
    int restarts = 0;
    hud.restartButton->AddListener([&] { ++restarts; });
    run->gameState = GameState::GAMEOVER;
    run->endOfRun.countUpDone = true;
    hud.deadScreen->SetActive(true);
    const double over = engine.time.time;
    while (restarts == 0 && engine.time.time - over < pilot->restartDelay + 1) Frame();
    EXPECT_EQ(restarts, 1);
    EXPECT_GE(engine.time.time - over, pilot->restartDelay);
    EXPECT_FALSE(pilot->finished());
}

TEST_F(PilotFixture, WithoutRestartOrWithNoWayToRestartItFinishes) {
    pilot->restartAfterGameOver = false;
    run->gameState = GameState::GAMEOVER;
    Frame();
    EXPECT_TRUE(pilot->finished());
}

TEST_F(PilotFixture, AGameOverThatNothingEndsFinishesAfterAWhile) {
    run->gameState = GameState::GAMEOVER;  // no panel shown, so there is nothing to press
    const double over = engine.time.time;
    while (!pilot->finished() && engine.time.time - over < pilot->stuckAfter + 1) Frame();
    EXPECT_TRUE(pilot->finished());
    EXPECT_GE(engine.time.time - over, pilot->stuckAfter);
}

// ---------------------------------------------------------------- a real run

TEST(PilotPlays, AHalfMinuteOfTheGameplaySceneWithoutLosingALife) {
    test::RealGame game;
    Engine& engine = game.Start(3);
    EnsurePersistentObjects(engine);
    ApplicationManager::GetInstance()->selectedLevel = 1;
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kGameplay));
    InstallAutopilot(engine, game.device);
    GameManager* run = GameManager::singleton.get();
    int lostLives = 0;
    GameState last = GameState::PLAY;
    while (engine.time.time < 30) {
        engine.Step(1.0 / 60);
        if (run->gameState != last && run->gameState != GameState::PLAY) ++lostLives;
        last = run->gameState;
    }
    EXPECT_EQ(lostLives, 0);
    EXPECT_GT(run->totalEnemyKills, 5);
    EXPECT_GE(run->level, 2);
    EXPECT_TRUE(run->playerPos);
}

}  // namespace
}  // namespace af
