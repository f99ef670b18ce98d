// Abilities and skins in the shop, and the tabs: buying an ability, skins unlocking at their
// checkpoint, exactly one skin in use, panels of an earlier visit left alone, one tab shown at a time.
#include <gtest/gtest.h>

#include "menu/shop/ShopFixture.h"
#include "menu/shop/ShopTabViewController.h"
#include "menu/shop/SkinPanelPreview.h"
#include "player/PlayerSkinSO.h"
#include "platform/ui/Image.h"

namespace af::test {
namespace {

// Runs the shop's ability, skin and tab behaviour through the real screen, with a catalogue of
// three skins built in the constructor. A test fills the store and lists first, then calls Open,
// which copies the lists into the application record and lets the first panels start. ShowTab has
// to come before an ability purchase, because panels on a hidden tab join the bus only on their
// first frame shown. Results are read from three places: stored keys, captions and button states
// on the panels, and the captured log.
class AbilitySkinShopTest : public ShopFixture {
protected:
    AbilitySkinShopTest() {
        for (int i = 0; i < 3; ++i) {
            auto skin = std::make_shared<PlayerSkinSO>();
            skin->skinId = i;
            // Red is the figure that tells the skins apart: 0.2, 0.4 and 0.6 for skins 0, 1 and 2.
            // The preview check on skin 1 therefore expects 0.4.
            skin->color = {0.2f * float(i + 1), 0.5f, 1, 1};
            skin->shipBodySR = &bodies[i];
            // The first turret sprite is shared by all skins and the other three slots repeat the
            // skin's own, so a check for a skin's own turret must look at a later slot.
            skin->turretSR = {&turret0, &turrets[i], &turrets[i], &turrets[i]};
            skinAssets.push_back(skin);
        }
        // Checkpoints 1, 5 and 10 let one stored level of 5 produce all three cases: passed, just
        // reached and still locked.
        skins = {Skin(0, 1), Skin(1, 5), Skin(2, 10)};
    }
    // The entry gets a plain pointer to the asset, while skinAssets holds the shared ownership, so
    // the assets have to be in that list before this is called.
    shop::Skin Skin(int number, int checkpoint) {
        shop::Skin s;
        s.name = "SKIN " + std::to_string(number);
        s.prefsId = number;
        s.skinSo = skinAssets[size_t(number)].get();
        s.unlockedAtLevel = checkpoint;
        return s;
    }
    // Hidden panels are included, so skins can be inspected and used without opening their tab.
    // The tests index the result in catalogue order.
    std::vector<SkinPanelScript*> SkinPanels() const { return Panels<SkinPanelScript>(); }
    std::vector<std::string> UseCaptions() const {
        std::vector<std::string> out;
        for (SkinPanelScript* p : SkinPanels()) out.push_back(TextOf(p->useButtonText));
        return out;
    }
    Sprite bodies[3], turrets[3], turret0;
    std::vector<std::shared_ptr<PlayerSkinSO>> skinAssets;
};

TEST_F(AbilitySkinShopTest, BuyingAnAbilityStoresItAndShowsItOwned) {
    abilities = {MakeAbility("MISSILE_UNLOCKED", "HOMING MISSILES", 300),
                 MakeAbility("SUPER_POWER_UNLOCKED", "SUPER POWER", 500)};
    SetCoins(600);
    Open();
    ShowTab(1);
    // The name is stored under the ability's key plus _NAME before any purchase. Upgrade panels
    // that require an ability take the name in their lock text from there.
    EXPECT_EQ(store.GetString("MISSILE_UNLOCKED_NAME", ""), "HOMING MISSILES") << "named when the shop is built";
    AbilityPanelScript* missiles = AbilityPanel("MISSILE_UNLOCKED");
    AbilityPanelScript* power = AbilityPanel("SUPER_POWER_UNLOCKED");
    ASSERT_TRUE(missiles && power);
    EXPECT_EQ(missiles->Name(), "HOMING MISSILES");
    EXPECT_EQ(missiles->Description(), "about HOMING MISSILES");
    EXPECT_EQ(TextOf(missiles->buyButtonText), "300");
    EXPECT_TRUE(Shown(missiles->buyButtonGO));
    EXPECT_FALSE(Shown(missiles->useButtonGO));

    ASSERT_TRUE(missiles->buyButton->Click());
    EXPECT_EQ(store.GetInt("MISSILE_UNLOCKED", 0), 1);
    EXPECT_EQ(Coins(), 300);
    EXPECT_TRUE(missiles->IsOwned());
    EXPECT_FALSE(Shown(missiles->buyButtonGO));
    EXPECT_TRUE(Shown(missiles->useButtonGO));
    EXPECT_FALSE(Pressable(power->buyButton)) << "300 left of 500";
}

TEST_F(AbilitySkinShopTest, AnAbilityFirstShownAfterAPurchaseElsewhereFollowsTheBalance) {
    // The price is 100 * (1 + 1) = 200, so the purchase takes 600 coins down to 400, below the
    // ability's 500. The ability could be paid for before the purchase and not after it.
    upgrades = {MakeUpgrade("ATTACK_DMG", 100, 1)};  // 200 at level 1
    abilities = {MakeAbility("SUPER_POWER_UNLOCKED", "SUPER POWER", 500)};
    SetCoins(600);
    Open();
    ASSERT_TRUE(Press(UpgradePanel("ATTACK_DMG")));
    // The ability panel has its first shown frame only here, after the purchase notice has gone
    // out, so it has to work out its button from the current balance when it starts.
    ShowTab(1);
    EXPECT_FALSE(Pressable(AbilityPanel("SUPER_POWER_UNLOCKED")->buyButton)) << "400 left of 500";
}

TEST_F(AbilitySkinShopTest, SkinsComeWithTheirCheckpointAndTheLockedOneIsBlack) {
    store.SetInt("highestLevelPlayable", 5);
    Open();
    std::vector<SkinPanelScript*> panels = SkinPanels();
    ASSERT_EQ(panels.size(), 3u);
    SkinPanelScript* passed = panels[0];
    SkinPanelScript* reached = panels[1];
    SkinPanelScript* locked = panels[2];
    EXPECT_TRUE(Shown(passed->useButtonGO));
    EXPECT_FALSE(Shown(passed->buyButtonGO));
    EXPECT_EQ(passed->UnlockedAtLevel(), 0) << "a checkpoint below the reached one names nothing";

    // Exactly at the checkpoint: usable at once, in full colour, its hidden buy button naming the level.
    EXPECT_TRUE(Shown(reached->useButtonGO));
    EXPECT_TRUE(Pressable(reached->useButton));
    EXPECT_EQ(TextOf(reached->buyButtonText), "UNLOCKED AT\nLEVEL 5");
    const SkinPanelPreview* shown = reached->skinPanelPreview.get();
    ASSERT_EQ(shown->images.size(), 4u);
    EXPECT_EQ(shown->images[0]->sprite, &bodies[1]);
    EXPECT_EQ(shown->images[3]->sprite, &turrets[1]);
    EXPECT_FLOAT_EQ(shown->images[2]->color.r, 0.4f);

    EXPECT_TRUE(Shown(locked->buyButtonGO));
    EXPECT_FALSE(Shown(locked->useButtonGO));
    EXPECT_FALSE(Pressable(locked->buyButton));
    EXPECT_EQ(TextOf(locked->buyButtonText), "UNLOCKED AT\nLEVEL 10");
    // Only the colour channels drop to zero. Alpha stays 1, which leaves an opaque black
    // silhouette where the skin would be.
    for (const Ref<Image>& image : locked->skinPanelPreview->images) {
        EXPECT_EQ(image->color.r + image->color.g + image->color.b, 0);
        EXPECT_EQ(image->color.a, 1);
    }
    EXPECT_EQ(locked->skinPanelPreview->playerSkinSO, nullptr) << "a locked skin is not handed to the preview";
}

TEST_F(AbilitySkinShopTest, UsingASkinMakesItTheOnlyActiveOne) {
    store.SetInt("highestLevelPlayable", 10);
    Open();
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(UseCaptions(), (std::vector<std::string>{"ACTIVE", "USE", "USE"})) << "skin 0 with nothing stored";
    // The skin in use keeps its use button visible but not pressable, so it cannot be chosen
    // again.
    EXPECT_FALSE(Pressable(SkinPanels()[0]->useButton));
    ASSERT_TRUE(SkinPanels()[2]->useButton->Click());
    EXPECT_EQ(store.GetInt("ACTIVE_SKIN", -1), 2);
    EXPECT_EQ(UseCaptions(), (std::vector<std::string>{"USE", "USE", "ACTIVE"}));
    EXPECT_FALSE(Pressable(SkinPanels()[2]->useButton));
    EXPECT_TRUE(Pressable(SkinPanels()[0]->useButton));
    // Skin 1 was neither the old choice nor the new one, so its name in the log shows that the
    // reset visits every panel and not just the two that change.
    EXPECT_TRUE(log.Contains("SKIN 1")) << "each panel is named in the log as it is reset";
}

TEST_F(AbilitySkinShopTest, PanelsOfAnEarlierVisitAreNeverTouched) {
    store.SetInt("highestLevelPlayable", 10);
    Open();
    Open();  // back to the menu: the first visit's panels went with their scene
    // The panel list is static and outlives a scene. Two visits with three skins each would leave
    // six entries if the old panels did not take themselves out.
    EXPECT_EQ(ShopManager::Skin::shopPanels.size(), 3u) << "the gone panels left the list";
    // Clearing the log drops the lines from both openings, so the count of three below belongs to
    // this one click: one line for each living panel.
    log.lines.clear();
    ASSERT_TRUE(SkinPanels()[1]->useButton->Click());
    EXPECT_EQ(log.Count("SKIN "), 3);
    EXPECT_EQ(UseCaptions(), (std::vector<std::string>{"USE", "ACTIVE", "USE"}));
}

TEST_F(AbilitySkinShopTest, TheTabsShowOneListAtATime) {
    Open();
    ShopTabViewController* tabs = shopScreen.tabs;
    // The lambda reads the live flags at each call, in the order upgrades, abilities, skins, which
    // is also the order of the tab buttons.
    auto shown = [tabs] {
        return std::vector<bool>{tabs->upgradeMenuContainer->activeSelf(), tabs->unlockMenuContainer->activeSelf(),
                                 tabs->skinMenuContainer->activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "the shop opens on its upgrades";
    ASSERT_TRUE(shopScreen.tabButtons[2]->Click());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    ASSERT_TRUE(shopScreen.tabButtons[1]->Click());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    tabs->switchToUpgradeMenu();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace af::test
