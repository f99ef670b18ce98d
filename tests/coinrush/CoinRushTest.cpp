// The coin rush area: what a coin is worth, where the hundred coins land, the countdown and its end,
// banking (at the end, on an early exit with Escape, when the program closes; once, and not at all
// with nothing collected), and the ship: its skin, the shared steering and the coin pickup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coinrush/MoneyAreaManager.h"
#include "coinrush/PlayerMoneyController.h"
#include "content/prefabs/MoneyShip.h"
#include "content/prefabs/PickupPrefabs.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"
#include "player/CoinValue.h"
#include "progress/SceneNumbers.h"
#include "support/GameplayFixture.h"

namespace af::test {
namespace {

class CoinRush : public GameplayFixture {
protected:
    CoinRush() : GameplayFixture(kOneStep) {
        engine.GetSystem<UISystem>();
        Input::SetDevice(&device);
        save = AddSaveManager();
        record = AddHandoffRecord();
        engine.RegisterScene(scenes::kMainMenu, scenes::kMainMenuName, [](Engine& e) { e.CreateGameObject("Menu"); });
        engine.RegisterScene(scenes::kCoinRush, scenes::kCoinRushName, [this](Engine& e) { BuildArea(e); });
    }
    ~CoinRush() override { Input::SetDevice(nullptr); }

    // Opens the area with the scene values below; its first frame (coins, countdown) runs at the next
    // Frame().
    void Open() {
        ASSERT_TRUE(engine.LoadSceneNow(scenes::kCoinRush));
        area = MoneyAreaManager::instance;
        ASSERT_TRUE(area);
    }
    bool AtTheMenu() const { return engine.activeSceneIndex() == scenes::kMainMenu; }
    std::vector<CoinValue*> Coins() const {
        std::vector<CoinValue*> out;
        for (GameObject* o : engine.FindGameObjectsWithTag("Coin")) out.push_back(o->GetComponent<CoinValue>());
        return out;
    }
    // Lays the coins out where a test wants them: coin i at spots[i], the rest far off in a corner.
    void ScriptCoinSpots(const std::vector<Vector2>& spots, float scale = 1) {
        for (int i = 0; i < MoneyAreaManager::kCoinCount; ++i) {
            const Vector2 at = i < int(spots.size()) ? spots[size_t(i)] : Vector2{-20, -10};
            engine.random.ScriptInts({int(at.x), int(at.y)});
            engine.random.ScriptFloats({scale});
        }
    }
    // A coin of the area at `at` (a coin spot of ScriptCoinSpots).
    CoinValue* CoinAt(Vector2 at) const {
        for (CoinValue* c : Coins())
            if (c->transform().position().xy() == at) return c;
        return nullptr;
    }
    void Press(KeyCode key) {
        device.SetKey(key, true);
        Frame();
        device.SetKey(key, false);
    }

    // Scene values of the next Open().
    int startCountDown = 30;
    int templateValue = 1;
    bool withShip = false;
    Vector3 shipAt{0, 0, 0};

    ScriptedInputDevice device;
    SaveManager* save = nullptr;
    ApplicationManager* record = nullptr;
    Ref<MoneyAreaManager> area;  // empty once the area's scene is gone
    Text* coinText = nullptr;
    Text* countDownUI = nullptr;
    MoneyShip ship;
    CanvasGroup* moveGroup = nullptr;

private:
    void BuildArea(Engine& e) {
        AddSoundPlayer();
        // The labels outlive the area's scene, so a test can read them once it has left.
        GameObject* canvas = e.CreateGameObject("Canvas");
        e.DontDestroyOnLoad(canvas);
        coinText = Child<Text>("CoinText", canvas);
        countDownUI = Child<Text>("CountDown", canvas);
        countDownUI->text = "untouched";
        if (withShip) {
            ship = BuildMoneyShip(e, shipAt);
            Joystick* sticks[2] = {};
            for (int i = 0; i < 2; ++i) {
                GameObject* panel = e.CreateGameObject("StickPanel", canvas);
                CanvasGroup* group = panel->AddComponent<CanvasGroup>();
                if (i == 0) moveGroup = group;
                sticks[i] = Child<Joystick>("Stick", panel);
                sticks[i]->gamepadStick = i == 0 ? Joystick::GamepadStick::Left : Joystick::GamepadStick::Right;
            }
            ship.controller->joystick_Move = sticks[0];
            ship.controller->joystick_Rotate = sticks[1];
        }
        auto* manager = e.CreateGameObject("MoneyAreaManager")->AddComponent<MoneyAreaManager>();
        manager->coin = BuildCoinPrefab(templateValue);
        manager->countDown = startCountDown;
        manager->coinText = coinText;
        manager->countDownUI = countDownUI;
    }
};

// ---------------------------------------------------------------- the field

TEST_F(CoinRush, ACoinIsWorthTheStageGrowthWithAFasterRateCutTowardZero) {
    struct Case {
        const char* what;
        int highest;
        float multiplier;
        int reset;
        int templateValue;
        int worth;
    } cases[] = {
        {"stage 1: 1.35 cut to 1", 1, 0.05f, 10, 1, 1},
        {"stage 10, reset 10: 1.35^10 = 20.1", 10, 0.05f, 10, 1, 20},
        {"a boost of 1.99 still gives 1", 1, 0.69f, 10, 1, 1},
        {"the product is cut, not the boost: 1.99 x 2 = 3.98", 1, 0.69f, 10, 2, 3},
        {"past the reset the tiers add: 20.1 + 1.35", 11, 0.05f, 10, 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save->set_highestLevelPlayed(c.highest);
        record->multiplier = c.multiplier;
        record->levelReset = c.reset;
        templateValue = c.templateValue;
        Open();
        Frame();
        const std::vector<CoinValue*> coins = Coins();
        ASSERT_EQ(coins.size(), 100u);
        for (CoinValue* coin : coins) ASSERT_EQ(coin->coinValue, c.worth);
    }
}

TEST_F(CoinRush, AHundredCoinsOnTheWholeUnitsOfTheFieldBothEndsIncluded) {
    // The corners of the grid, then the seeded draws for the rest.
    engine.random.ScriptInts({-20, -10, 19, 9});
    engine.random.ScriptFloats({0.8f});
    engine.random.ScriptInts({});
    Open();
    Frame();
    int n = 0;
    bool sawMin = false, sawMax = false;
    for (CoinValue* coin : Coins()) {
        const Transform& t = coin->transform();
        const Vector3 p = t.position();
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        EXPECT_GE(p.x, -20);
        EXPECT_LE(p.x, 19);
        EXPECT_GE(p.y, -10);
        EXPECT_LE(p.y, 9);
        EXPECT_EQ(p.z, 1);
        EXPECT_EQ(t.rotationZ(), 0);
        EXPECT_EQ(t.localScale.x, t.localScale.y);
        EXPECT_GE(t.localScale.x, 0.8f);
        EXPECT_LE(t.localScale.x, 1.0f);
        EXPECT_EQ(t.localScale.z, 1);
        EXPECT_TRUE(coin->canTake);
        sawMin = sawMin || (p.x == -20 && p.y == -10);
        sawMax = sawMax || (p.x == 19 && p.y == 9);
        ++n;
    }
    EXPECT_EQ(n, 100);
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

// ---------------------------------------------------------------- countdown and banking

TEST_F(CoinRush, TheCountdownShowsEachSecondDownToZeroThenBanksAndOpensTheMenu) {
    struct Case {
        int start;
        std::vector<std::string> labels;  // one a second, from the area's first frame
    } cases[] = {
        {3, {"Time Remaining : 3", "Time Remaining : 2", "Time Remaining : 1", "Time Remaining : 0"}},
        {0, {"Time Remaining : 0"}},
        {-1, {}},  // banks and leaves on its first frame, the label never touched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        save->set_coins(50);
        startCountDown = c.start;
        Open();
        area->totalCoin = 7;  // as if collected
        Frame();
        const double first = engine.time.time;
        for (size_t second = 0; second < c.labels.size(); ++second) {
            // Each label holds through its whole second, and nothing is banked before the end.
            while (engine.time.time - first < double(second + 1) - 1e-6) {
                ASSERT_FALSE(AtTheMenu()) << "left after " << engine.time.time - first << " s";
                EXPECT_EQ(countDownUI->text, c.labels[second]);
                EXPECT_EQ(save->coins(), 50);
                Frame();
            }
        }
        // A visit from n lasts n + 1 seconds: banked, and the menu opened by the end of that frame.
        EXPECT_NEAR(engine.time.time - first, double(c.labels.size()), 1e-6);
        EXPECT_EQ(save->coins(), 57);
        if (c.labels.empty()) { EXPECT_EQ(countDownUI->text, "untouched"); }
        EXPECT_TRUE(AtTheMenu());
    }
}

TEST_F(CoinRush, NothingCollectedLeavesTheSavedCoinsAsTheyWereAndStillOpensTheMenu) {
    struct Case {
        const char* how;
        bool stored;  // a balance is stored, or the key is absent
    } cases[] = {{"time up", true}, {"time up", false}, {"Escape", true}, {"program closed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.stored ? ", with a balance" : ", fresh install"));
        store.DeleteAll();
        if (c.stored) save->set_coins(1234);
        startCountDown = 1;
        Open();
        Frame();
        if (std::string(c.how) == "Escape") Press(KeyCode::Escape);
        if (std::string(c.how) == "program closed") engine.NotifyApplicationQuit();
        if (std::string(c.how) == "time up") RunUntil([&] { return AtTheMenu(); }, 3);
        EXPECT_EQ(store.HasKey("coins"), c.stored);
        if (c.stored) { EXPECT_EQ(save->coins(), 1234); }
        EXPECT_FALSE(area && area->banked());
        if (std::string(c.how) != "program closed") { EXPECT_TRUE(AtTheMenu()); }
    }
}

TEST_F(CoinRush, LeavingEarlyBanksWhatWasCollectedExactlyOnce) {
    // Escape, or a pad's Back, pressed in the very frame in which the countdown ends too.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Back");
        save->set_coins(100);
        startCountDown = 0;
        Open();
        Frame();
        area->totalCoin = 25;
        const double first = engine.time.time;
        while (engine.time.time + kOneStep - first < 1 - 1e-6) Frame();
        ASSERT_EQ(save->coins(), 100);
        if (escape)
            device.SetKey(KeyCode::Escape, true);
        else
            device.SetButton(GamepadButton::Back, true);
        Frame();
        device.SetKey(KeyCode::Escape, false);
        device.SetButton(GamepadButton::Back, false);
        EXPECT_EQ(save->coins(), 125);
        EXPECT_TRUE(AtTheMenu());
    }
    // Left by a call, then Escape and the window closing before the scene has changed.
    Open();
    Frame();
    area->totalCoin = 3;
    area->LeaveEarly();
    engine.NotifyApplicationQuit();
    EXPECT_EQ(area->ending(), MoneyAreaManager::Ending::LeftEarly);
    Press(KeyCode::Escape);
    EXPECT_EQ(save->coins(), 128);
    EXPECT_TRUE(AtTheMenu());
}

TEST_F(CoinRush, ClosingTheWindowBanksOnceAndTheAreaCannotBeLeftAgain) {
    save->set_coins(10);
    Open();
    Frame();
    area->totalCoin = 5;
    engine.NotifyApplicationQuit();
    EXPECT_EQ(save->coins(), 15);
    EXPECT_EQ(area->ending(), MoneyAreaManager::Ending::ProgramClosed);
    EXPECT_FALSE(area->isOpen());
    // The program is closing: no scene change is asked for, and nothing after it banks again.
    Press(KeyCode::Escape);
    engine.NotifyApplicationQuit();
    RunFor(1.5);
    EXPECT_EQ(save->coins(), 15);
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kCoinRush);
}

// ---------------------------------------------------------------- the ship

TEST_F(CoinRush, TheShipTakesACoinOnceWithASoundItsSparkleAndAGroupedTotal) {
    record->doParticle = false;  // the sparkle plays all the same
    withShip = true;
    shipAt = {0, 0, 0};
    ScriptCoinSpots({{3, 0}}, 1);
    templateValue = 4;  // 1.45 x 4 = 5.8: 5 a coin with the game's default growth
    record->multiplier = 0.15f;
    Open();
    Frame();
    area->totalCoin = 1229;
    CoinValue* coin = CoinAt({3, 0});
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(coin->coinValue, 5);
    GameObject* look = coin->transform().GetChild(0)->gameObject;
    const Ref<GameObject> coinObject(coin->gameObject);
    const size_t soundsBefore = OneShots().size();
    ship.root->transform.SetPosition({3, 0, 0});
    Frame();
    Frame();
    EXPECT_EQ(area->totalCoin, 1234);
    EXPECT_EQ(coinText->text, "Coin : 1,234");
    EXPECT_FALSE(coin->canTake);
    EXPECT_FALSE(look->activeSelf());
    EXPECT_TRUE(coin->coinEffect->isPlaying());
    const std::vector<std::string> sounds = OneShots();
    ASSERT_EQ(sounds.size(), soundsBefore + 1);
    const std::string played = sounds.back();
    EXPECT_TRUE(played == ClipName(Sound::CoinA) || played == ClipName(Sound::CoinB) || played == ClipName(Sound::CoinC))
        << played;

    // Off and back on while it lingers: nothing more.
    ship.root->transform.SetPosition({10, 5, 0});
    Frames(3);
    ship.root->transform.SetPosition({3, 0, 0});
    Frames(3);
    EXPECT_EQ(area->totalCoin, 1234);
    EXPECT_EQ(OneShots().size(), soundsBefore + 1);
    RunFor(0.5);
    EXPECT_FALSE(coinObject);
    EXPECT_EQ(area->coinsPickedUp, 1);
}

TEST_F(CoinRush, TheShipWearsTheActiveSkinAndFliesAndAimsAsTheGameplayShipDoes) {
    PlayerPrefs::SetInt("ACTIVE_SKIN", 2);
    withShip = true;
    Open();
    Frame();
    const PlayerMoneyController& c = *ship.controller;
    ASSERT_EQ(c.srs.size(), 4u);
    const PlayerSkinSO& skin = *c.playerSkinSo[2];
    EXPECT_EQ(c.srs[0]->sprite, skin.shipBodySR);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(c.srs[i]->sprite, skin.turretSR[i]);
        EXPECT_EQ(c.srs[i]->color, skin.color);
    }
    EXPECT_EQ(c.srs[0]->color, skin.color);

    // Stick right and W up, for one second: 8 units each way; the turret aims up-left.
    device.next.leftStick = {1, 0};
    device.next.rightStick = {-1, 1};
    device.SetKey(KeyCode::W, true);
    Frame();
    const Vector3 from = ship.root->transform.position();
    RunFor(1);
    const Vector3 to = ship.root->transform.position();
    EXPECT_NEAR(to.x - from.x, 8, 1e-3f);
    EXPECT_NEAR(to.y - from.y, 8, 1e-3f);
    EXPECT_NEAR(ship.playerRotate->transform.rotationZ(), 45, 1e-3f);
    EXPECT_LE(moveGroup->alpha, 0.2f);  // pushed to the rim, the panel fades as on the gameplay ship
    // Released: the aim stays; held on, the ship stops at its bounds.
    device.next.rightStick = {0, 0};
    ship.controller->boundsMin = {-5, -5};
    ship.controller->boundsMax = {12, 10};
    RunFor(3);
    EXPECT_NEAR(ship.playerRotate->transform.rotationZ(), 45, 1e-3f);
    EXPECT_EQ(ship.root->transform.position().x, 12);
    EXPECT_EQ(ship.root->transform.position().y, 10);
    device.SetKey(KeyCode::W, false);
}

}  // namespace
}  // namespace af::test
