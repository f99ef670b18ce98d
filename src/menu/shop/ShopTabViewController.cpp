/*
 * Three entry points lead to one routine that plays the click, shows one container and hides the
 * others, then tells the listener, which therefore finds the containers already switched.
 */
#include "menu/shop/ShopTabViewController.h"

#include "menu/shop/ShopLinks.h"
#include "run/GameplayLinks.h"

namespace af {

void ShopTabViewController::switchToUpgradeMenu() { Show(0); }
void ShopTabViewController::switchToUnlockMenu() { Show(1); }
void ShopTabViewController::switchToSkinMenu() { Show(2); }

void ShopTabViewController::Show(int tab) {
    shop::PlayButtonSound();
    gameplay::SetShown(upgradeMenuContainer, tab == 0);
    gameplay::SetShown(unlockMenuContainer, tab == 1);
    gameplay::SetShown(skinMenuContainer, tab == 2);
    if (onTabShown) onTabShown(tab);
}

}  // namespace af
