#pragma once
// A menu scene holding the real shop screen (templates, tabs, scroll views) over a store in memory,
// with a catalogue the test chooses in place of the shipped one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/PersistentObjects.h"
#include "content/scenes/ShopScreen.h"
#include "menu/shop/AbilityPanelScript.h"
#include "menu/shop/ShopManager.h"
#include "menu/shop/SkinPanelScript.h"
#include "menu/shop/UpgradePanelScript.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "support/LogCapture.h"

namespace af::test {

class ShopFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ShopFixture() {
        PlayerPrefs::SetBackend(&store);
        engine.RegisterScene(0, "Menu", [this](Engine& e) {
            EnsurePersistentObjects(e);
            GameObject* canvas = e.CreateGameObject("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* screen = e.CreateGameObject("ShopScreen", canvas);
            screen->AddComponent<RectTransform>()->SetStretch();
            shopScreen = BuildShopScreen(e, *screen);
        });
    }
    ~ShopFixture() override { PlayerPrefs::SetBackend(nullptr); }

    // Opens the menu with the test's catalogue (empty lists keep none of the shipped entries) and runs
    // the shop's first frame.
    void Open() {
        engine.LoadSceneNow(0);
        ApplicationManager* record = ApplicationManager::GetInstance();
        record->upgrades = upgrades;
        record->abilities = abilities;
        record->skins = skins;
        record->levelReset = levelReset;
        engine.Step(kFrame);
        engine.Step(kFrame);  // the panels' first frame: they join the bus
    }

    static shop::Upgrade MakeUpgrade(const std::string& key, int basePrice, float rate = 0.5f, int max = 0,
                                     float base = 1, float step = 1.1f) {
        shop::Upgrade u;
        u.name = key + " NAME";
        u.prefsId = key;
        u.minimumLevel = 1;
        u.baseStatValue = base;
        u.statValueMultiplier = step;
        u.maxUpgradeLevel = max;
        u.basePrice = basePrice;
        u.baseMultiplier = rate;
        return u;
    }
    static shop::Ability MakeAbility(const std::string& key, const std::string& name, int price) {
        shop::Ability a;
        a.name = name;
        a.prefsId = key;
        a.description = "about " + name;
        a.price = price;
        return a;
    }

    // Opens a tab as the player does; its panels join the bus on their first frame shown.
    void ShowTab(int tab) {
        ASSERT_TRUE(shopScreen.tabButtons[size_t(tab)]->Click());
        engine.Step(kFrame);
    }

    void SetCoins(int coins) { store.SetInt("coins", coins); }
    int Coins() const { return store.GetInt("coins", 0); }

    template <class Panel>
    std::vector<Panel*> Panels() const {
        std::vector<Panel*> out;
        for (Panel* p : shopScreen.shop->gameObject->GetComponentsInChildren<Panel>(true)) out.push_back(p);
        return out;
    }
    UpgradePanelScript* UpgradePanel(const std::string& key) const {
        for (UpgradePanelScript* p : Panels<UpgradePanelScript>())
            if (p->prefsId == key) return p;
        ADD_FAILURE() << "no upgrade panel " << key;
        return nullptr;
    }
    AbilityPanelScript* AbilityPanel(const std::string& key) const {
        for (AbilityPanelScript* p : Panels<AbilityPanelScript>())
            if (p->prefsId == key) return p;
        ADD_FAILURE() << "no ability panel " << key;
        return nullptr;
    }
    static std::string TextOf(const Ref<Text>& label) { return label ? label->text : "<no label>"; }
    static bool Pressable(const Ref<Button>& b) { return b && b->interactable; }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    // A press as the player makes it: only a pressable button that no lock covers.
    static bool Press(UpgradePanelScript* p) {
        if (!p || Shown(p->itemLockedUI)) return false;
        return p->buyButton && p->buyButton->Click();
    }

    MemorySettingsStore store;
    LogCapture log;
    Engine engine;
    ShopScreen shopScreen;
    std::vector<shop::Upgrade> upgrades;
    std::vector<shop::Ability> abilities;
    std::vector<shop::Skin> skins;
    int levelReset = 10;
};

}  // namespace af::test
