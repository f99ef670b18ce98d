#pragma once
// Switches the shop screen between its three tabs: upgrades, abilities (the unlock tab) and skins.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class ShopTabViewController : public Component {
public:
    Ref<GameObject> upgradeMenuContainer;
    Ref<GameObject> unlockMenuContainer;
    Ref<GameObject> skinMenuContainer;
    // Told which tab opened (0 upgrades, 1 abilities, 2 skins), so the screen can mark its tab button.
    std::function<void(int)> onTabShown;

    void switchToUpgradeMenu();
    void switchToUnlockMenu();
    void switchToSkinMenu();

private:
    void Show(int tab);
};

}  // namespace af
