#pragma once
#include <cstdint>

namespace af {
// The state of a run. MENU exists in the saved format of the enumeration but a run never enters it.
enum class GameState : int32_t { PLAY = 0, DEAD = 1, GAMEOVER = 2, MENU = 3 };
}  // namespace af
