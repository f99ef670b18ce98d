#pragma once
// The scene table: numbers and names of every scene the program can open.
namespace af {
class Engine;

namespace scenes {
inline constexpr int kMainMenu = 0;
inline constexpr int kLoading = 1;
inline constexpr int kGameplay = 2;
inline constexpr int kCoinRush = 3;
// Developer scenes, outside the game's own table.
inline constexpr int kGallery = 100;
inline constexpr int kDemo = 101;
}  // namespace scenes

void RegisterScenes(Engine& engine);
}  // namespace af
