#pragma once
// Taking a coin, as both ships do it: a coin sound drawn from the three, the coin marked taken, its
// sparkle, its look hidden, and the coin removed half a second later. Where its value goes is the
// taker's business.
#include <optional>
#include <string>

#include "platform/core/GameObject.h"

namespace af {

// Takes `coin` and gives its value, or nothing when it cannot be taken: it has no CoinValue (logged,
// naming `who`) or was taken already and is still lingering. The sparkle plays only when `sparkle`.
std::optional<int> TakeCoin(GameObject& coin, bool sparkle, const std::string& who);

}  // namespace af
