// The autopilot's shopping: on a visit it buys what the balance covers, cheapest first, through the
// shop's buttons, puts the newest unlocked skin in use and lists every purchase; switched off, or with
// nothing affordable, it buys nothing; a shop screen opened through the menu's hook is shopped too.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "app/AutopilotShopper.h"
#include "content/Scenes.h"
#include "menu/shop/ShopManager.h"
#include "menu/shop/UpgradePanelScript.h"
#include "platform/ui/Button.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

class AutopilotShopperTest : public ::testing::Test {
protected:
    AutopilotShopperTest() {
        PlayerPrefs::SetBackend(&store);
        RegisterScenes(engine);
    }
    ~AutopilotShopperTest() override { PlayerPrefs::SetBackend(nullptr); }
    void Visit() {
        ASSERT_TRUE(engine.LoadSceneNow(scenes::kShop));
        for (int frame = 0; frame < 600 && (frame < 5 || shopper.busy()); ++frame) engine.Step(1.0 / 60);
        ASSERT_FALSE(shopper.busy());
    }
    MemorySettingsStore store;
    test::LogCapture log;
    test::SoundRecorder sounds;
    Engine engine;
    AutopilotShopper& shopper = InstallAutopilotShopper(engine);
};

TEST_F(AutopilotShopperTest, BuysCheapestFirstUntilNothingIsAffordableAndWearsTheNewestSkin) {
    store.SetInt("coins", 6000);
    store.SetInt("highestLevelPlayable", 10);
    store.SetInt("highestLevelPlayed", 10);
    Visit();
    EXPECT_EQ(shopper.visits(), 1);
    const auto& bought = shopper.purchases();
    ASSERT_GE(bought.size(), 3u);
    int balance = 6000;
    for (const AutopilotShopper::Purchase& p : bought) {
        SCOPED_TRACE(p.prefsId);
        if (p.kind == "skin") continue;
        EXPECT_GT(p.price, 0);
        EXPECT_EQ(p.balanceAfter, balance - p.price);
        balance = p.balanceAfter;
    }
    EXPECT_EQ(store.GetInt("coins", -1), balance);
    EXPECT_EQ(bought.front().kind, "upgrade") << "damage is the cheapest thing on sale";
    EXPECT_EQ(store.GetInt("MISSILE_UNLOCKED", 0), 1) << "the missiles became the cheapest on the way";
    EXPECT_EQ(bought.back().kind, "skin");
    EXPECT_EQ(store.GetInt("ACTIVE_SKIN", -1), 2) << "the skin of checkpoint 10, the newest reached";
    // Nothing left on sale is affordable: every buy button still pressable costs more than the balance.
    for (UpgradePanelScript* p : ShopManager::instance->gameObject->GetComponentsInChildren<UpgradePanelScript>(true))
        if (!p->itemLockedUI->activeSelf() && p->buyButton->interactable) { EXPECT_GT(p->itemPriceInt, balance); }

    const nlohmann::json report = nlohmann::json::parse(shopper.ReportJson());
    EXPECT_EQ(report["purchases"].size(), bought.size());
    EXPECT_EQ(report["spent"], 6000 - balance);
    EXPECT_EQ(report["purchases"][0]["price"], bought.front().price);
    EXPECT_EQ(report["purchases"][0]["balanceAfter"], bought.front().balanceAfter);
}

TEST_F(AutopilotShopperTest, SwitchedOffOrWithoutCoinsItBuysNothing) {
    store.SetInt("coins", 10);
    Visit();
    EXPECT_EQ(shopper.visits(), 1);
    EXPECT_TRUE(shopper.purchases().empty()) << "skin 0 is already in use";
    shopper.enabled = false;
    store.SetInt("coins", 5000);
    Visit();
    EXPECT_TRUE(shopper.purchases().empty());
    EXPECT_EQ(store.GetInt("coins", 0), 5000);
}

TEST_F(AutopilotShopperTest, AShopOpenedThroughTheMenuHookIsShoppedAndClosed) {
    store.SetInt("coins", 700);
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kShop));
    GameObject* screen = engine.Find("ShopScreen");
    screen->SetActive(false);  // as in the menu, until its shop button is pressed
    for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(shopper.visits(), 0);
    bool closed = false;
    shopper.OnMenuShown([screen] { screen->SetActive(true); }, [&closed] { closed = true; });
    for (int frame = 0; frame < 600 && shopper.busy(); ++frame) engine.Step(1.0 / 60);
    EXPECT_FALSE(shopper.busy());
    EXPECT_TRUE(closed);
    EXPECT_EQ(shopper.visits(), 1);
    EXPECT_FALSE(shopper.purchases().empty());
    EXPECT_LT(store.GetInt("coins", 0), 700);
}

}  // namespace
}  // namespace af
