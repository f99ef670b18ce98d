// Upgrades in the shop: prices by the tiered growth, what a purchase stores and shows, the bus keeping
// every panel's buy button in step with the balance, the maximum level, and the stat figures' format.
#include <gtest/gtest.h>

#include "menu/shop/ShopFixture.h"
#include "menu/shop/Upgrade.h"

namespace af::test {
namespace {

// Checks the upgrade side of the shop in two layers: the price growth and figure formatting as
// plain functions, then whole purchases on the real screen. A press sends a buy notice with a kind
// and a key, the matching panel answers it, and the answer makes the panels re-evaluate their
// buttons against the new balance. Some tests send the notice directly to get past a greyed
// button. Stored levels and coins have to be set before Open, because the panels read them as they
// start.
TEST(UpgradePrices, GrowByTiersWithAResetLevel) {
    // m = 1, r = 3, base 10: exponential up to level 3, then starting over on top of 2^3.
    const int expected[7] = {20, 40, 80, 100, 120, 160, 180};
    for (int level = 1; level <= 7; ++level)
        EXPECT_EQ(int(shop::PriceGrowth(level, 1, 3) * 10), expected[level - 1]) << "level " << level;
    // A zero level, rate or reset level gives -1 instead of a growth factor.
    EXPECT_EQ(shop::PriceGrowth(0, 1, 3), -1);
    EXPECT_EQ(shop::PriceGrowth(2, 0, 3), -1);
    EXPECT_EQ(shop::PriceGrowth(2, 1, 0), -1);
}

TEST(UpgradeStatFormat, TwoPlacesHalvesToEvenNoTrailingZeros) {
    const struct {
        float value;
        // 0.125 and 0.375 are exact in binary, so they are true halves at the third place: one
        // goes down to 0.12 and the other up to 0.38, each to the even digit.
        const char* shown;
    } cases[] = {{1.1f, "1.1"}, {2.0f, "2"}, {0.35f, "0.35"}, {0.125f, "0.12"}, {0.375f, "0.38"},
                 {3.14159f, "3.14"}, {1000.5f, "1000.5"}, {2.2f, "2.2"}};
    for (const auto& c : cases) EXPECT_EQ(FormatStatValue(c.value), c.shown) << c.value;
}

class UpgradeShopTest : public ShopFixture {};

TEST_F(UpgradeShopTest, APurchaseStoresTheNextFigureAndMovesTheCaptionsOn) {
    upgrades = {MakeUpgrade("ATTACK_DMG", 100, 0.5f)};
    SetCoins(1000);
    Open();
    UpgradePanelScript* p = UpgradePanel("ATTACK_DMG");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TextOf(shopScreen.shop->coinsOwnedText), "1,000");
    EXPECT_EQ(TextOf(p->name), "ATTACK_DMG NAME");
    EXPECT_EQ(TextOf(p->currentLevel), "LEVEL 1");
    // 100 * 1.5 = 150 at level 1. The later prices are 100 * 1.5^2 = 225 and 100 * 1.5^3 = 337.5,
    // cut to 337.
    EXPECT_EQ(TextOf(p->itemPrice), "150");
    EXPECT_EQ(TextOf(p->currentLevelValue), "NOW: 1");
    EXPECT_EQ(TextOf(p->nextLevelValue), "NEXT: 1.1");
    EXPECT_FALSE(Shown(p->itemLockedUI)) << "stage 1 reached, no ability needed";

    ASSERT_TRUE(Press(p));
    EXPECT_EQ(store.GetInt("ATTACK_DMG_LEVEL", 0), 2);
    // The captions show 1 at level 1, 1.1 at level 2 and 2.2 at level 3. Buying level 2 stores the
    // level 3 figure, so the stored value equals the NEXT caption after the purchase, not NOW.
    EXPECT_FLOAT_EQ(store.GetFloat("ATTACK_DMG", 0), 2.2f) << "the ship's figure is one step past NOW";
    EXPECT_EQ(Coins(), 850);
    EXPECT_EQ(TextOf(shopScreen.shop->coinsOwnedText), "850");
    EXPECT_EQ(TextOf(p->currentLevel), "LEVEL 2");
    EXPECT_EQ(TextOf(p->currentLevelValue), "NOW: 1.1");
    EXPECT_EQ(TextOf(p->nextLevelValue), "NEXT: 2.2");
    EXPECT_EQ(TextOf(p->itemPrice), "225");
    EXPECT_TRUE(Pressable(p->buyButton));

    ASSERT_TRUE(Press(p));
    EXPECT_EQ(p->ItemPrice(), 337);
    // 1000 - 150 - 225 = 625: each purchase charges the price shown before it, not the one it
    // moves on to.
    EXPECT_EQ(Coins(), 625);
    EXPECT_FLOAT_EQ(store.GetFloat("ATTACK_DMG", 0), 3.3f);
}

TEST_F(UpgradeShopTest, EveryPanelFollowsTheBalanceWithinThePurchase) {
    // Prices 150, 100 and 20 at level 1.
    upgrades = {MakeUpgrade("ATTACK_DMG", 100), MakeUpgrade("MISSILE_RATE_UPGRADE", 80, 0.25f),
                MakeUpgrade("EXPLOSIVE_RADIUS_UPGRADE", 10, 1)};
    SetCoins(170);
    Open();
    UpgradePanelScript* dear = UpgradePanel("ATTACK_DMG");
    UpgradePanelScript* middle = UpgradePanel("MISSILE_RATE_UPGRADE");
    UpgradePanelScript* cheap = UpgradePanel("EXPLOSIVE_RADIUS_UPGRADE");
    ASSERT_TRUE(dear && middle && cheap);
    EXPECT_TRUE(Pressable(dear->buyButton) && Pressable(middle->buyButton) && Pressable(cheap->buyButton));

    ASSERT_TRUE(Press(dear));  // leaves 20: the middle one is out of reach, the cheap one exactly affordable
    EXPECT_EQ(Coins(), 20);
    EXPECT_FALSE(Pressable(dear->buyButton));
    EXPECT_FALSE(Pressable(middle->buyButton));
    EXPECT_TRUE(Pressable(cheap->buyButton));

    ASSERT_TRUE(Press(cheap));  // a balance equal to the price buys
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(store.GetInt("EXPLOSIVE_RADIUS_UPGRADE_LEVEL", 0), 2);
    EXPECT_FALSE(Pressable(cheap->buyButton));
}

TEST_F(UpgradeShopTest, AnUncoveredBuyNoticeBuysNothingAndReEvaluatesEveryPanel) {
    upgrades = {MakeUpgrade("ATTACK_DMG", 100), MakeUpgrade("EXPLOSIVE_RADIUS_UPGRADE", 10, 1)};
    SetCoins(50);
    Open();
    UpgradePanelScript* dear = UpgradePanel("ATTACK_DMG");
    UpgradePanelScript* cheap = UpgradePanel("EXPLOSIVE_RADIUS_UPGRADE");
    ASSERT_TRUE(dear && cheap);
    EXPECT_FALSE(Pressable(dear->buyButton));
    EXPECT_FALSE(dear->buyButton->Click()) << "not pressable";
    int transactions = 0;
    shopScreen.shop->ONTransactionSucceeded.SubscribeCallable([&transactions] { ++transactions; });
    // Sending the notice directly skips the greyed button, so the panel itself has to refuse: the
    // price is 150 and the balance 50.
    shopScreen.shop->BuyButtonClicked(ShopType::Upgrade, "ATTACK_DMG");
    // The success event is raised although nothing was bought. It is what makes the panels work
    // out their buttons again after the notice greyed them, so without it even affordable upgrades
    // would stay grey.
    EXPECT_EQ(transactions, 1);
    EXPECT_EQ(Coins(), 50);
    // The default of 1 stands for a level never written, so this passes whether the key is absent
    // or holds the starting level.
    EXPECT_EQ(store.GetInt("ATTACK_DMG_LEVEL", 1), 1);
    EXPECT_FALSE(store.HasKey("ATTACK_DMG"));
    EXPECT_FALSE(Pressable(dear->buyButton));
    EXPECT_TRUE(Pressable(cheap->buyButton)) << "greyed by the press, then found affordable again";
    // A notice of a kind or key no panel has greys every button and is never answered.
    shopScreen.shop->BuyButtonClicked(ShopType::Ability, "ATTACK_DMG");
    EXPECT_EQ(transactions, 1);
    EXPECT_FALSE(Pressable(cheap->buyButton));
}

TEST_F(UpgradeShopTest, AtTheMaximumItIsNoLongerSoldWhateverTheBalance) {
    upgrades = {MakeUpgrade("ATTACK_DMG", 10, 0.5f, 3), MakeUpgrade("MISSILE_RATE_UPGRADE", 10, 0.5f, 3),
                MakeUpgrade("EXPLOSIVE_RADIUS_UPGRADE", 1, 0.001f, 0)};
    store.SetInt("ATTACK_DMG_LEVEL", 3);
    store.SetInt("MISSILE_RATE_UPGRADE_LEVEL", 2);
    store.SetInt("EXPLOSIVE_RADIUS_UPGRADE_LEVEL", 500);
    SetCoins(1000000);
    Open();
    UpgradePanelScript* full = UpgradePanel("ATTACK_DMG");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(TextOf(full->itemPrice), "LVL MAX");
    EXPECT_EQ(TextOf(full->nextLevelValue), "");
    EXPECT_EQ(TextOf(full->currentLevel), "LEVEL 3");
    EXPECT_FALSE(Pressable(full->buyButton));
    // The button is already grey, so the notice is sent directly to show that the purchase step
    // checks the maximum as well.
    shopScreen.shop->BuyButtonClicked(ShopType::Upgrade, "ATTACK_DMG");
    EXPECT_EQ(store.GetInt("ATTACK_DMG_LEVEL", 0), 3) << "never bought past the maximum";

    UpgradePanelScript* last = UpgradePanel("MISSILE_RATE_UPGRADE");
    ASSERT_TRUE(Press(last));  // reaches the maximum in this purchase
    EXPECT_EQ(TextOf(last->itemPrice), "LVL MAX");
    EXPECT_EQ(TextOf(last->nextLevelValue), "");
    EXPECT_FALSE(Pressable(last->buyButton));

    UpgradePanelScript* endless = UpgradePanel("EXPLOSIVE_RADIUS_UPGRADE");  // maximum 0: none
    EXPECT_TRUE(Press(endless));
    EXPECT_EQ(store.GetInt("EXPLOSIVE_RADIUS_UPGRADE_LEVEL", 0), 501);
    EXPECT_TRUE(Pressable(endless->buyButton));
}

TEST_F(UpgradeShopTest, TheLockLiftsAtItsStageUnlessAnAbilityIsStillMissing) {
    shop::Upgrade late = MakeUpgrade("ATTACK_DMG", 10);
    late.minimumLevel = 8;
    shop::Upgrade needsMissiles = MakeUpgrade("MISSILE_RATE_UPGRADE", 10);
    needsMissiles.requiredAbilityPrefsId = "MISSILE_UNLOCKED";
    shop::Upgrade needsUnknown = MakeUpgrade("EXPLOSIVE_RADIUS_UPGRADE", 10);
    // No ability in the catalogue has this key, so no name is ever stored for it and the lock text
    // falls back to UNSPECIFIED_NAME.
    needsUnknown.requiredAbilityPrefsId = "NEVER_NAMED";
    upgrades = {late, needsMissiles, needsUnknown};
    abilities = {MakeAbility("MISSILE_UNLOCKED", "HOMING MISSILES", 100)};
    // Upgrade locks follow the highest level played, a different key from the highest level
    // playable that skins use. Stage 7 is one short of the first upgrade's minimum of 8.
    store.SetInt("highestLevelPlayed", 7);
    SetCoins(500);
    Open();
    EXPECT_TRUE(Shown(UpgradePanel("ATTACK_DMG")->itemLockedUI));
    EXPECT_EQ(TextOf(UpgradePanel("ATTACK_DMG")->unlockedAtLevelText), "AT LEVEL 8");
    UpgradePanelScript* missiles = UpgradePanel("MISSILE_RATE_UPGRADE");
    EXPECT_TRUE(Shown(missiles->itemLockedUI)) << "stage reached, but the ability is not owned";
    EXPECT_EQ(TextOf(missiles->unlockedAtLevelText), "BUY HOMING MISSILES FIRST!");
    EXPECT_EQ(TextOf(UpgradePanel("EXPLOSIVE_RADIUS_UPGRADE")->unlockedAtLevelText), "BUY UNSPECIFIED_NAME FIRST!");
    EXPECT_FALSE(Press(missiles)) << "the lock covers the buy button";

    ShowTab(1);
    AbilityPanelScript* ability = AbilityPanel("MISSILE_UNLOCKED");
    ASSERT_TRUE(ability && ability->buyButton->Click());
    // The upgrade tab is hidden by now, but its panels joined the bus when the shop opened, so
    // this one still hears the ability's purchase and lifts its lock.
    EXPECT_FALSE(Shown(missiles->itemLockedUI)) << "lifted in the same purchase";
    EXPECT_TRUE(Press(missiles));
    // The other two locks have causes this purchase does not touch: a stage not yet reached and an
    // ability that is not owned.
    EXPECT_TRUE(Shown(UpgradePanel("ATTACK_DMG")->itemLockedUI));
    EXPECT_TRUE(Shown(UpgradePanel("EXPLOSIVE_RADIUS_UPGRADE")->itemLockedUI));
}

TEST_F(UpgradeShopTest, PanelsOfAnEarlierVisitLeaveTheBus) {
    upgrades = {MakeUpgrade("ATTACK_DMG", 10)};
    SetCoins(100);
    Open();
    Open();  // the menu opened again: a new shop and new panels
    ASSERT_EQ(Panels<UpgradePanelScript>().size(), 1u);
    // A panel left over from the first visit would count as a second subscriber and answer the
    // same notice again.
    EXPECT_EQ(shopScreen.shop->ONBuyButtonClicked.subscriberCount(), 1u);
    ASSERT_TRUE(Press(UpgradePanel("ATTACK_DMG")));
    // 10 * 1.5 = 15, so a single purchase takes 100 coins to 85.
    EXPECT_EQ(Coins(), 85) << "bought once";
}

}  // namespace
}  // namespace af::test
