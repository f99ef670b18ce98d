// The real coin rush scene, opened by its name from the game's other scenes as the menu's reward does:
// its scene values and wiring, a view that holds the whole field on any window shape, and the way back
// to the real main menu by name.
#include <gtest/gtest.h>

#include <string>

#include "coinrush/CoinRushHold.h"
#include "coinrush/MoneyAreaManager.h"
#include "coinrush/PlayerMoneyController.h"
#include "content/ContentLoader.h"
#include "content/Scenes.h"
#include "content/prefabs/PlayerShip.h"
#include "content/scenes/CoinRushScene.h"
#include "content/scenes/PersistentObjects.h"
#include "menu/MainCanvasScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"
#include "player/CoinValue.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "run/AudioManager.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

// PlayerPrefs and Input are global and point at this fixture's `store` and `device`, so the
// destructor body clears both before the members go. `engine` is declared last and therefore
// destroyed first, while the log, store, sound recorder and device still exist.
class CoinRushScene : public ::testing::Test {
protected:
    // Loaded once for the whole suite, as the skin checks compare sprites taken from the art;
    // cleared afterwards so the next suite does not inherit it.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadArtIntoSpriteLibrary()); }
    static void TearDownTestSuite() { SpriteLibrary::Get().Clear(); }
    CoinRushScene() {
        Screen::SetSize(1920, 1080);
        // Settings and input are swapped in before the scenes are registered and the persistent
        // objects made, so whatever those steps read comes from the fixture and not from the
        // machine.
        PlayerPrefs::SetBackend(&store);
        Input::SetDevice(&device);
        engine.GetSystem<UISystem>();
        RegisterScenes(engine);
        EnsurePersistentObjects(engine);
    }
    ~CoinRushScene() override {
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
    }
    void Frame() { engine.Step(1.0 / 60); }
    // Steps until the open scene is `number`; false if it does not come within `seconds` (too short for a
    // loading screen to pass).
    bool ReachScene(int number, double seconds) {
        // The limit runs on the engine's clock, not the wall clock: at normal pace 0.1 is about
        // six frames.
        const double until = engine.time.time + seconds;
        while (engine.time.time < until && engine.activeSceneIndex() != number) Frame();
        // Asked again after the loop, so a scene that arrives on the very last frame still counts.
        return engine.activeSceneIndex() == number;
    }
    // Tests a single point, edges included; it says nothing about the size of a sprite drawn
    // there.
    bool InView(Vector2 world) const {
        const Vector2 p = Camera::main()->WorldToScreen({world.x, world.y, 0});
        return p.x >= 0 && p.x <= float(Screen::width()) && p.y >= 0 && p.y <= float(Screen::height());
    }

    test::LogCapture log;
    MemorySettingsStore store;
    test::SoundRecorder sounds;
    ScriptedInputDevice device;
    Engine engine;
};

TEST_F(CoinRushScene, OpensByNameFromAnySceneAndLeavesStraightForTheMenu) {
    for (int from : {scenes::kMainMenu, scenes::kGameplay}) {
        SCOPED_TRACE(from);
        // Set before the load, because the gameplay scene takes its stage from this record.
        ApplicationManager::GetInstance()->selectedLevel = 1;
        ASSERT_TRUE(engine.LoadSceneNow(from));
        Frame();
        ASSERT_TRUE(engine.LoadScene(scenes::kCoinRushName));
        // LoadScene only asks for the change; the frames stepped here carry it out.
        ASSERT_TRUE(ReachScene(scenes::kCoinRush, 0.1));
        ASSERT_TRUE(MoneyAreaManager::instance);
        for (int i = 0; i < 3; ++i) Frame();
        // Held for exactly one frame and released before the menu is awaited, so neither the menu
        // nor the next pass starts with Escape down.
        device.SetKey(KeyCode::Escape, true);
        Frame();
        device.SetKey(KeyCode::Escape, false);
        // Directly by name: no loading screen on the way.
        ASSERT_TRUE(ReachScene(scenes::kMainMenu, 0.1));
        EXPECT_TRUE(MainCanvasScript::instance);
        EXPECT_EQ(engine.activeSceneName(), scenes::kMainMenuName);
    }
}

TEST_F(CoinRushScene, TheAreaAsTheSceneSetsItUp) {
    SaveManager::GetInstance()->set_highestLevelPlayed(1);
    // Both the stage and the skin must be stored before the load, since the scene is checked right
    // after its first frame. Skin 3 is not the first one, so a ship that ignored the setting would
    // be noticed.
    PlayerPrefs::SetInt("ACTIVE_SKIN", 3);
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kCoinRush));
    Frame();
    MoneyAreaManager* area = MoneyAreaManager::instance.get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->countDownUI->text, "Time Remaining : 30");
    EXPECT_EQ(area->coinText->text, "Coin : 0");
    // The game's growth rate 0.15 plus 0.3 at stage 1: 1.45 x 3 = 4.35, so 4 a coin.
    const ApplicationManager* record = ApplicationManager::GetInstance();
    // Built from the record's own values and then pinned to 4, so a change in either the formula
    // or the data shows up. The cast drops the fraction.
    const int worth = int(MoneyAreaManager::GetMultiplierAt(1, record->multiplier + 0.3f, record->levelReset) *
                          float(kCoinRushCoinValue));
    EXPECT_EQ(worth, 4);
    const std::vector<GameObject*> coins = engine.FindGameObjectsWithTag("Coin");
    ASSERT_EQ(coins.size(), 100u);
    for (GameObject* c : coins) EXPECT_EQ(c->GetComponent<CoinValue>()->coinValue, worth);

    // The tag alone does not settle which object is the ship, so the one that also carries the
    // money controller is taken.
    GameObject* ship = nullptr;
    for (GameObject* o : engine.FindGameObjectsWithTag("Player"))
        if (o->GetComponent<PlayerMoneyController>()) ship = o;
    ASSERT_NE(ship, nullptr);
    const PlayerMoneyController& pilot = *ship->GetComponent<PlayerMoneyController>();
    const PlayerSkinSO& skin = *PlayerSkinAssets()[3];
    EXPECT_EQ(pilot.srs[0]->sprite, skin.shipBodySR);
    // Shows that skins 0 and 3 have different bodies; without it the check above could pass on the
    // default skin.
    EXPECT_NE(pilot.srs[0]->sprite, PlayerSkinAssets()[0]->shipBodySR);
    EXPECT_EQ(pilot.srs[3]->sprite, skin.turretSR[3]);
    EXPECT_EQ(pilot.moveSpeed, PlayerController::kBaseMoveSpeed);
    ASSERT_TRUE(pilot.joystick_Move && pilot.joystick_Rotate);
    EXPECT_EQ(pilot.joystick_Move->gamepadStick, Joystick::GamepadStick::Left);

    const AudioSource* music = AudioManager::singleton->GetComponent<AudioSource>();
    ASSERT_TRUE(music && music->clip);
    EXPECT_EQ(music->clip->name, "music_coin_rush");
    EXPECT_EQ(AudioManager::singleton->sfx.size(), size_t(kSoundCount));

    // The ship reaches every coin and stays on the drawn field, inside its frame.
    const Vector2 frameMin{engine.Find("Left")->transform.position().x, engine.Find("Bottom")->transform.position().y};
    const Vector2 frameMax{engine.Find("Right")->transform.position().x, engine.Find("Top")->transform.position().y};
    for (GameObject* c : coins) {
        const Vector2 at = c->transform.position().xy();
        EXPECT_TRUE(at.x >= pilot.boundsMin.x && at.x <= pilot.boundsMax.x && at.y >= pilot.boundsMin.y &&
                    at.y <= pilot.boundsMax.y)
            << "a coin out of the ship's reach at " << at.x << ", " << at.y;
    }
    // Strict on all four sides: the ship's bounds lie inside the frame, and the coins were just
    // found within those bounds, so the coins are inside the frame too.
    EXPECT_GT(pilot.boundsMin.x, frameMin.x);
    EXPECT_GT(pilot.boundsMin.y, frameMin.y);
    EXPECT_LT(pilot.boundsMax.x, frameMax.x);
    EXPECT_LT(pilot.boundsMax.y, frameMax.y);

    // Every coin and every place the ship may go is in sight, on a wide screen and a squarer one.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The step after the resize gives the camera a frame to adapt before points are projected.
        // The three shapes are about 1.78, 1.33 and 2.37 wide for a height of 1.
        Screen::SetSize(w, h);
        Frame();
        for (GameObject* c : coins) EXPECT_TRUE(InView(c->transform.position().xy()));
        // Four corners are enough: the screen is a rectangle, so when all corners of the ship's
        // area are in it, everything between them is too.
        for (Vector2 corner : {pilot.boundsMin, pilot.boundsMax, Vector2{pilot.boundsMin.x, pilot.boundsMax.y},
                               Vector2{pilot.boundsMax.x, pilot.boundsMin.y}})
            EXPECT_TRUE(InView(corner)) << corner.x << ", " << corner.y;
    }
    // The screen size is shared by the whole process, so the usual one is put back.
    Screen::SetSize(1920, 1080);
}

TEST_F(CoinRushScene, AWindowThatLosesTheFocusHoldsTheCountdownUntilAKeyAndLeavingRestoresThePace) {
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kCoinRush));
    Frame();
    MoneyAreaManager* area = MoneyAreaManager::instance.get();
    ASSERT_NE(area, nullptr);
    CoinRushHold* hold = engine.Find("CoinRushCanvas")->GetComponent<CoinRushHold>();
    ASSERT_NE(hold, nullptr);
    GameObject* notice = hold->notice.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());
    device.next.focusLost = true;
    Frame();
    // Read after the frame that reports the lost focus, so a count falling in that very frame is
    // not mistaken for a leak in the hold.
    const int left = area->countDown;
    for (int i = 0; i < 5 * 60; ++i) Frame();
    EXPECT_EQ(area->countDown, left) << "five seconds away cost no time";
    EXPECT_TRUE(notice->activeSelf());
    device.SetKey(KeyCode::W, true);
    Frame();
    device.SetKey(KeyCode::W, false);
    EXPECT_FALSE(notice->activeSelf());
    // 125 frames are just over two seconds. Only some drop is asked for, not an exact number,
    // because the hold may have begun partway between two counts.
    for (int i = 0; i < 2 * 60 + 5; ++i) Frame();
    EXPECT_LT(area->countDown, left) << "the clock runs again";

    // Held again and left with Escape: the coins go home and the menu runs at the normal pace.
    device.next.focusLost = true;
    Frame();
    // Confirms that the pace really is zero before leaving; otherwise the last check would prove
    // nothing.
    EXPECT_EQ(engine.time.timeScale, 0);
    // A plain key ended the first hold, so reaching the menu shows that Escape leaves the scene
    // even while it is held.
    device.SetKey(KeyCode::Escape, true);
    Frame();
    device.SetKey(KeyCode::Escape, false);
    ASSERT_TRUE(ReachScene(scenes::kMainMenu, 0.1));
    // The pace belongs to the engine and not to the scene, so a zero left behind would freeze the
    // menu as well.
    EXPECT_EQ(engine.time.timeScale, 1);
}

}  // namespace
}  // namespace af
