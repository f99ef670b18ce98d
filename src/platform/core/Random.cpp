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
    // 24 random bits map onto [0, 1] with both ends reachable. lo + (hi - lo) * t can round past hi
    // (-1 .. 0.1 does at t = 1), so the result is clamped back onto the range.
    float t = static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
    return std::clamp(lo + (hi - lo) * t, lo, hi);
}

float RandomSource::Value() { return Range(0.f, 1.f); }

Vector2 RandomSource::InsideUnitCircle() {
    // Polar draw with sqrt radius is uniform over the disc and uses a fixed number of draws.
    float angle = Range(0.f, 6.2831853f);
    float radius = std::sqrt(Range(0.f, 1.f));
    Vector2 p{radius * std::cos(angle), radius * std::sin(angle)};
    // At the rim, rounding of cos and sin can put the point a hair outside; pull it back in.
    while (p.sqrMagnitude() > 1.f) p *= 0.99999994f;
    return p;
}

}  // namespace af
