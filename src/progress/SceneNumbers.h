#pragma once
// The game's scene table: the number of each scene and the names the game opens them by. The gameplay
// scene is only ever opened by number; its name is for logs.
namespace af::scenes {

inline constexpr int kMainMenu = 0;
inline constexpr int kLoading = 1;
inline constexpr int kGameplay = 2;
inline constexpr int kCoinRush = 3;

inline constexpr const char* kMainMenuName = "MainMenu";
inline constexpr const char* kLoadingName = "LoadingScene";
inline constexpr const char* kGameplayName = "Gameplay";
inline constexpr const char* kCoinRushName = "MONEY";

}  // namespace af::scenes
