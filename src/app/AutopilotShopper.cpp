#include "app/AutopilotShopper.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "menu/shop/AbilityPanelScript.h"
#include "menu/shop/ShopManager.h"
#include "menu/shop/ShopTabViewController.h"
#include "menu/shop/SkinPanelScript.h"
#include "menu/shop/UpgradePanelScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"

namespace af {

namespace {

// How long a shop that was asked for may take to appear before the shopper gives up on this visit.
constexpr int kOpenPatienceFrames = 600;
constexpr int kUpgradesTab = 0, kAbilitiesTab = 1, kSkinsTab = 2;

int Balance() {
    const SaveManager* save = SaveManager::GetInstance();
    return save ? save->coins() : 0;
}

bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

bool Pressable(const Ref<Button>& b) { return b && b->IsInteractable() && b->gameObject->activeInHierarchy(); }

bool Under(const GameObject* o, const Ref<GameObject>& container) {
    for (; o; o = o->parent())
        if (o == container.get()) return true;
    return false;
}

}  // namespace

AutopilotShopper& InstallAutopilotShopper(Engine& engine) { return engine.GetSystem<AutopilotShopper>(); }

void AutopilotShopper::OnMenuShown(std::function<void()> openShop, std::function<void()> closeShop) {
    if (!enabled || busy()) return;
    openShop_ = std::move(openShop);
    closeShop_ = std::move(closeShop);
    if (openShop_) openShop_();
    Begin();
}

void AutopilotShopper::Begin() {
    step_ = Step::Opening;
    waitFrames_ = 0;
    tabsMet_ = 0;
}

ShopManager* AutopilotShopper::OpenShop() const {
    // The shop registers itself on its first frame, once its screen is shown: then its panels exist.
    ShopManager* shop = ShopManager::instance.get();
    return shop && shop->isActiveAndEnabled() ? shop : nullptr;
}

void AutopilotShopper::ShowTab(ShopManager& shop, int tab) {
    ShopTabViewController* tabs = shop.GetComponent<ShopTabViewController>();
    if (!tabs) return;
    if (tab == kUpgradesTab) tabs->switchToUpgradeMenu();
    if (tab == kAbilitiesTab) tabs->switchToUnlockMenu();
    if (tab == kSkinsTab) tabs->switchToSkinMenu();
}

void AutopilotShopper::EndFrame(Engine&) {
    if (!enabled) return;
    ShopManager* shop = OpenShop();
    switch (step_) {
        case Step::Idle:
            // A shop open on its own (not through the menu's call) is shopped once per opening.
            if (shop && engine_.sceneGeneration() != shoppedGeneration_) Begin();
            return;
        case Step::Opening:
            if (!shop) {
                if (++waitFrames_ > kOpenPatienceFrames) step_ = Step::Idle;
                return;
            }
            ++visits_;
            shoppedGeneration_ = engine_.sceneGeneration();
            step_ = Step::MeetTabs;
            return;
        case Step::MeetTabs:
            if (!shop) break;
            // Each list's panels join the shop's bus on their first frame shown: show them all once.
            ShowTab(*shop, tabsMet_ == 0 ? kAbilitiesTab : kUpgradesTab);
            if (++tabsMet_ == 2) step_ = Step::Buying;
            return;
        case Step::Buying:
            if (!shop) break;
            if (!BuyCheapest(*shop)) {
                ShowTab(*shop, kSkinsTab);
                step_ = Step::Skin;
            }
            return;
        case Step::Skin:
            if (!shop) break;
            UseNewestSkin(*shop);
            ShowTab(*shop, kUpgradesTab);
            step_ = Step::Closing;
            return;
        case Step::Closing:
            if (closeShop_) closeShop_();
            closeShop_ = {};
            openShop_ = {};
            step_ = Step::Idle;
            return;
    }
    // The shop went away in the middle (the scene changed): this visit is over.
    step_ = Step::Idle;
}

bool AutopilotShopper::BuyCheapest(ShopManager& shop) {
    ShopTabViewController* tabs = shop.GetComponent<ShopTabViewController>();
    struct Offer {
        Button* button;
        int price;
        int tab;
        std::string kind, prefsId;
        UpgradePanelScript* upgrade;
        AbilityPanelScript* ability;
    };
    std::vector<Offer> offers;
    const int balance = Balance();
    for (UpgradePanelScript* p : shop.gameObject->GetComponentsInChildren<UpgradePanelScript>(true)) {
        // A lock covers the button: no press reaches it. (Its own flag: the tab may be closed just now.)
        if ((p->itemLockedUI && p->itemLockedUI->activeSelf()) || !p->buyButton || !p->buyButton->interactable || p->itemPriceInt > balance)
            continue;
        offers.push_back({p->buyButton.get(), p->itemPriceInt, kUpgradesTab, "upgrade", p->prefsId, p, nullptr});
    }
    for (AbilityPanelScript* p : shop.gameObject->GetComponentsInChildren<AbilityPanelScript>(true)) {
        if (p->isOwned || !p->buyButton || !p->buyButton->interactable || p->priceInt > balance) continue;
        offers.push_back({p->buyButton.get(), p->priceInt, kAbilitiesTab, "ability", p->prefsId, nullptr, p});
    }
    if (offers.empty()) return false;
    // Cheapest first; the catalogue's order settles a tie.
    const Offer& o = *std::min_element(offers.begin(), offers.end(),
                                       [](const Offer& a, const Offer& b) { return a.price < b.price; });
    const Ref<GameObject> container = !tabs                    ? Ref<GameObject>()
                                      : o.tab == kUpgradesTab ? tabs->upgradeMenuContainer
                                                              : tabs->unlockMenuContainer;
    if (tabs && Under(o.button->gameObject, container) && !Shown(container)) {
        ShowTab(shop, o.tab);  // the press comes on the next frame, with the tab in view
        return true;
    }
    if (!Pressable(Ref<Button>(o.button)) || !o.button->Click()) return false;
    Purchase bought;
    bought.kind = o.kind;
    bought.prefsId = o.prefsId;
    bought.name = o.upgrade ? (o.upgrade->name ? o.upgrade->name->text : o.prefsId) : o.ability->Name();
    bought.level = o.upgrade ? o.upgrade->currentLevelInt : 0;
    bought.balanceAfter = Balance();
    bought.price = balance - bought.balanceAfter;
    bought.at = engine_.time.time;
    // A press the shop turned down (it never should) ends the shopping rather than press again forever.
    if (bought.price <= 0) return false;
    purchases_.push_back(bought);
    return true;
}

void AutopilotShopper::UseNewestSkin(ShopManager& shop) {
    const ApplicationManager* record = ApplicationManager::GetInstance();
    if (!record) return;
    // Panels are built in the catalogue's order, one per skin.
    std::vector<SkinPanelScript*> panels = shop.gameObject->GetComponentsInChildren<SkinPanelScript>(true);
    if (panels.size() != record->skins.size()) return;
    int newest = -1, newestLevel = INT_MIN;
    for (size_t i = 0; i < record->skins.size(); ++i)
        if (record->skins[i].isOwned() && record->skins[i].unlockedAtLevel > newestLevel) {
            newest = int(i);
            newestLevel = record->skins[i].unlockedAtLevel;
        }
    if (newest < 0) return;
    SkinPanelScript* panel = panels[size_t(newest)];
    if (!Pressable(panel->useButton) || !panel->useButton->Click()) return;  // already in use
    Purchase used;
    used.kind = "skin";
    used.prefsId = std::to_string(record->skins[size_t(newest)].prefsId);
    used.name = panel->Name();
    used.balanceAfter = Balance();
    used.at = engine_.time.time;
    purchases_.push_back(used);
}

std::string AutopilotShopper::ReportJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    int spent = 0;
    for (const Purchase& p : purchases_) {
        nlohmann::ordered_json j{{"kind", p.kind}, {"prefsId", p.prefsId}, {"name", p.name}};
        if (p.kind == "upgrade") j["level"] = p.level;
        j["price"] = p.price;
        j["balanceAfter"] = p.balanceAfter;
        j["at"] = double(int64_t(p.at * 100 + 0.5)) / 100;
        list.push_back(j);
        spent += p.price;
    }
    nlohmann::ordered_json out{{"enabled", enabled}, {"visits", visits_}, {"spent", spent}, {"purchases", list}};
    return out.dump();
}

}  // namespace af
