#pragma once
// The autopilot's shopping between runs: each time the menu is shown it opens the shop, buys whatever
// the balance covers, cheapest first (upgrades and abilities alike), one press at a time through the
// panels' own buy buttons, then puts the newest unlocked skin in use and leaves. Only what a player
// could press is pressed: a button that is pressable, not under a lock, on the tab that is open.
//
// The menu's autopilot calls OnMenuShown with the ways to open and close the shop screen, and waits
// while busy(). A shop screen already open on its own (the --scene shop developer scene) is shopped
// once when it appears.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace af {

class ShopManager;

class AutopilotShopper : public EngineSystem {
public:
    explicit AutopilotShopper(Engine& engine) : engine_(engine) {}

    struct Purchase {
        std::string kind;  // "upgrade", "ability" or "skin"
        std::string prefsId;
        std::string name;
        int level = 0;  // an upgrade's level after the purchase
        int price = 0;
        int balanceAfter = 0;
        double at = 0;  // game time
    };

    // Off: the comparison run that never shops (--no-shop).
    bool enabled = true;

    void OnMenuShown(std::function<void()> openShop = {}, std::function<void()> closeShop = {});
    bool busy() const { return step_ != Step::Idle; }
    const std::vector<Purchase>& purchases() const { return purchases_; }
    int visits() const { return visits_; }
    // The report's "shop" section: every purchase with its price and the balance after it.
    std::string ReportJson() const;

    void EndFrame(Engine&) override;

private:
    enum class Step { Idle, Opening, MeetTabs, Buying, Skin, Closing };
    ShopManager* OpenShop() const;
    void Begin();
    bool BuyCheapest(ShopManager& shop);
    void UseNewestSkin(ShopManager& shop);
    void ShowTab(ShopManager& shop, int tab);

    Engine& engine_;
    Step step_ = Step::Idle;
    int waitFrames_ = 0;
    int tabsMet_ = 0;
    int shoppedGeneration_ = -1;
    int visits_ = 0;
    std::function<void()> openShop_, closeShop_;
    std::vector<Purchase> purchases_;
};

AutopilotShopper& InstallAutopilotShopper(Engine& engine);

}  // namespace af
