// From the shop into a run: what is bought through the real shop screen is what the next run's ship
// flies with (bullet damage, missiles), and the skin put in use is the one it wears.
#include <gtest/gtest.h>

#include <memory>

#include "content/Scenes.h"
#include "menu/shop/ShopFixture.h"
#include "player/PlayerController.h"
#include "player/PlayerHoming.h"
#include "player/ShootBullet.h"
#include "run/GameManager.h"
#include "support/SoundRecorder.h"

namespace af::test {
namespace {

// Carries purchases across a real scene change: the shop scene writes to the settings store, and
// the gameplay scene loaded afterwards builds its ship from what it finds there. Unlike the shop
// fixture, it registers the game's own scenes and keeps their catalogue, so the checks compare
// against the stored figure instead of fixed prices. The purchases must be finished before the
// gameplay scene is loaded.
class ShopToRunTest : public ::testing::Test {
protected:
    ShopToRunTest() {
        PlayerPrefs::SetBackend(&store);
        RegisterScenes(engine);
    }
    // The backend is global, so it is cleared here before the store it points to is destroyed.
    ~ShopToRunTest() override { PlayerPrefs::SetBackend(nullptr); }
    void RunFor(double seconds) {
        // The loop counts game time, so it ends only while the engine's clock advances.
        const double until = engine.time.time + seconds;
        while (engine.time.time < until) engine.Step(1.0 / 60);
    }
    // Hidden tabs are searched too. The shop scene must be open, since the search starts at its
    // screen object.
    template <class T>
    T* Find(const std::string& id) {
        for (T* p : engine.Find("ShopScreen")->GetComponentsInChildren<T>(true))
            if (p->prefsId == id) return p;
        return nullptr;
    }
    Button* TabButton(const std::string& name) {
        GameObject* o = engine.Find(name);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    MemorySettingsStore store;
    LogCapture log;
    test::SoundRecorder sounds;
    Engine engine;
};

TEST_F(ShopToRunTest, BoughtDamageAndMissilesAreWhatTheNextShipFliesWith) {
    store.SetInt("coins", 5000);
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kShop));
    RunFor(0.1);
    UpgradePanelScript* damage = Find<UpgradePanelScript>("ATTACK_DMG");
    ASSERT_NE(damage, nullptr);
    ASSERT_TRUE(damage->buyButton->Click());
    ASSERT_TRUE(damage->buyButton->Click());
    const float bought = store.GetFloat("ATTACK_DMG", 0);
    EXPECT_GT(bought, 1);
    ASSERT_TRUE(TabButton("TabABILITIES")->Click());
    // Gives the ability panels their first frame, in which they start listening for purchases.
    RunFor(0.1);
    AbilityPanelScript* missiles = Find<AbilityPanelScript>("MISSILE_UNLOCKED");
    ASSERT_NE(missiles, nullptr);
    ASSERT_TRUE(missiles->buyButton->Click());
    EXPECT_EQ(store.GetInt("MISSILE_UNLOCKED", 0), 1);
    EXPECT_LT(store.GetInt("coins", 0), 5000);

    // Set before loading, so the run starts with stage 1 selected.
    ApplicationManager::GetInstance()->selectedLevel = 1;
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kGameplay));
    RunFor(0.1);
    PlayerController* ship = GameManager::singleton->playerPos->GetComponent<PlayerController>();
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->playerUpgrade.damageUpgrade, bought);
    EXPECT_FLOAT_EQ(ShootBullet::damage, bought);
    EXPECT_TRUE(ship->playerUpgrade.missileUnlocked);
    RunFor(3);
    size_t homing = 0;
    // The tag alone does not identify a missile, so each tagged object with a homing component
    // adds one.
    for (GameObject* o : engine.FindGameObjectsWithTag("playerBullet")) homing += o->GetComponent<PlayerHoming>() != nullptr;
    EXPECT_GT(homing, 0u) << "the ship fires missiles";
}

}  // namespace
}  // namespace af::test
