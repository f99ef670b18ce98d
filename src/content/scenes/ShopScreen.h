#pragma once
// The shop screen's contents: the balance, three tabs (upgrades, abilities, skins), each a sideways
// scrolling row of panels with its scroll bar, and the three panel templates. The main menu hands
// its (empty) shop screen object to BuildShopScreen; the shop builds its panels on its first frame
// there, from the handoff record's catalogue.
#include <array>

#include "platform/core/Engine.h"

namespace af {

class Button;
class ScrollRect;
class ShopManager;
class ShopTabViewController;

struct ShopScreen {
    ShopManager* shop = nullptr;
    ShopTabViewController* tabs = nullptr;
    std::array<Button*, 3> tabButtons{};  // upgrades, abilities, skins
    std::array<ScrollRect*, 3> views{};   // the same order
};

ShopScreen BuildShopScreen(Engine& engine, GameObject& shopScreen);

// A scene of the shop screen alone on a canvas (developer option --scene shop), with the store and
// the handoff record, so the shop can be played and pictured before the menu holds it.
void BuildShopScene(Engine& engine);

}  // namespace af
