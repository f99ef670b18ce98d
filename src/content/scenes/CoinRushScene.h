#pragma once
// The coin rush area (scene 3, opened by name as "MONEY"): a still camera over the whole coin field,
// the ship in the active skin with its two sticks, the coin template, the coin and countdown labels,
// the area's own music and the sound table for the coin sounds.
namespace af {
class Engine;

// What each coin of the template is worth before the stage growth: at stage 1 (growth 1.45 with the
// game's rate) a coin pays 4, so a full field pays 400, about what an early run banks; the coins grow
// with the highest stage as a run's rewards do.
inline constexpr int kCoinRushCoinValue = 3;
// Half the view height that shows the whole field with a margin for the labels; the view widens to
// keep the field's width in sight on narrow windows.
inline constexpr float kCoinRushViewHalfHeight = 13;

void BuildCoinRushScene(Engine& engine);

}  // namespace af
