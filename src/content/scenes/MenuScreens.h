#pragma once
// The builders of the main menu scene's screens, each filling one full-screen panel of the menu canvas
// and pointing the menu component at what it drives. Buttons call the menu through a weak reference,
// so a press that outlives the scene does nothing.
#include <functional>

#include "menu/MainCanvasScript.h"
#include "platform/core/Ref.h"

namespace af {

struct MenuBuild {
    GameObject* canvas = nullptr;
    MainCanvasScript* menu = nullptr;

    // A click handler that runs `action` on the menu while it lives.
    std::function<void()> Call(std::function<void(MainCanvasScript&)> action) const {
        Ref<MainCanvasScript> ref(menu);
        return [ref, action] {
            if (MainCanvasScript* m = ref.get()) action(*m);
        };
    }
};

// A full-canvas screen that slides by its position (100 across, 50 up is one screen) and whose
// buttons take the keyboard and gamepad focus; Escape or B on it goes back to the main menu.
GameObject* ScreenRoot(const MenuBuild& b, const char* name);

// Each returns the screen's root: a full-canvas panel that slides by its position.
GameObject* BuildMainMenuScreen(const MenuBuild& b);
GameObject* BuildMenuShopScreen(const MenuBuild& b);
GameObject* BuildSettingsScreen(const MenuBuild& b);
GameObject* BuildLevelSelectScreen(const MenuBuild& b);
// The reward flows' overlay (waiting, failed with retry), hidden, over every screen of the canvas.
void BuildRewardOverlay(const MenuBuild& b);
// The tutorial pages, in reading order, inside `frame`; the first shown, the others hidden.
void BuildTutorialPages(const MenuBuild& b, GameObject* frame);

// The name of the shop screen's root, which the shop's own builder fills.
inline constexpr const char* kShopScreenName = "ShopMenu";

}  // namespace af
