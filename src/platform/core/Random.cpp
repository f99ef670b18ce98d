#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace af {

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!ints_.empty()) {
        int v = ints_.front();
        ints_.pop_front();
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float RandomSource::Range(float a, float b) {
    float lo = std::min(a, b), hi = std::max(a, b);
    if (!floats_.empty()) {
        float v = floats_.front();
        floats_.pop_front();
        return std::clamp(v, lo, hi);
    }
    // 24 random bits map onto [0, 1] with both ends reachable.
    float t = static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * t;
}

float RandomSource::Value() { return Range(0.f, 1.f); }

Vector2 RandomSource::InsideUnitCircle() {
    // Polar draw with sqrt radius is uniform over the disc and uses a fixed number of draws.
    float angle = Range(0.f, 6.2831853f);
    float radius = std::sqrt(Range(0.f, 1.f));
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace af
