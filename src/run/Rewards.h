#pragma once
// How kills pay: hit points and rewards grow with the stage by the tiered multiplier of the handoff
// record, and rewards are worked out in single precision and cut toward zero.
#include <cmath>
#include <limits>

namespace af::rewards {

// The stage growth at `level`, with the record's rate plus `rateOffset` (enemy coins grow 0.01 slower).
// Without a handoff record nothing grows.
float StageGrowth(int level, float rateOffset = 0);

// A reward cut toward zero. A product past the integer's range (only absurd growth settings get there)
// stops at its limit instead of wrapping.
template <class Int>
Int Truncate(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kTop = static_cast<float>(std::numeric_limits<Int>::max());
    if (value >= kTop) return std::numeric_limits<Int>::max();
    if (value <= -kTop) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

}  // namespace af::rewards
