#pragma once
// The main menu's transition in progress: which screen is sliding in. DoNothing when idle.
#include <cstdint>

namespace af {

enum class TransitionAction : int32_t {
    DoNothing = 0,
    BackToMenu = 1,
    ShopMenu = 2,
    SettingsMenu = 3,
    LevelSelectionMenu = 4,
};

}  // namespace af
