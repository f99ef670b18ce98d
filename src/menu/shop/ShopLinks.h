#pragma once
// What the shop's records and panels read and write outside themselves: the banked coins and stage
// records of the saved progress store, the coin label of the open shop, and the menu's button sound.
// Each answers sensibly when its owner is missing (a test scene, a shop opened without a store).
namespace af::shop {

int Coins();
void SetCoins(int coins);
int HighestLevelPlayed();
int HighestLevelPlayable();
// The open shop's balance label shows the banked coins again.
void ShowCoins();
void PlayButtonSound();

}  // namespace af::shop
