#pragma once
// The scene table: numbers and names of every scene the program can open.
#include "progress/SceneNumbers.h"

namespace af {
class Engine;

namespace scenes {
// Developer scenes, outside the game's own table.
inline constexpr int kGallery = 100;
inline constexpr int kDemo = 101;
inline constexpr int kShop = 102;
inline constexpr int kServices = 103;
}  // namespace scenes

void RegisterScenes(Engine& engine);
}  // namespace af
