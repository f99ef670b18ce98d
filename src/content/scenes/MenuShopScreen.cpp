// The main menu's shop screen: the shop's own screen (balance, tabs, panels) built into the sliding
// screen object, with the way back over it.
#include "content/art/SpriteNames.h"
#include "content/scenes/MenuScreens.h"
#include "content/scenes/ShopScreen.h"
#include "content/ui/WidgetKit.h"
#include "platform/ui/FocusScope.h"

namespace af {

GameObject* BuildMenuShopScreen(const MenuBuild& b) {
    using namespace ui;
    GameObject* screen = ScreenRoot(b, kShopScreenName);
    BuildShopScreen(screen->engine(), *screen);
    Button* back = IconButton(screen, "BackButton", sprites::kButtonCyan, sprites::kIconBack,
                              {anchor::kTopLeft, {40, -40}, {120, 120}, {0, 1}},
                              b.Call([](MainCanvasScript& m) { m.BackToMenu(); }));
    screen->GetComponent<FocusScope>()->firstFocus = back;
    return screen;
}

}  // namespace af
