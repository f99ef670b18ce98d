#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace af {

// Every draw is made here from the raw 64-bit generator, whose output the C++ standard fixes for a
// seed. The standard distributions are left alone: their algorithms belong to each standard library
// (libstdc++ and libc++ give different integers for the same seed), and a seed must replay the same
// run natively and in the browser.

uint64_t RandomSource::Below(uint64_t span) {
    // Modulo with rejection: draws in the last, partial block of size span are thrown away, so every
    // residue has the same number of raw values behind it. The rejected share is below span / 2^64.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;  // highest accepted raw value
    uint64_t raw;
    do raw = gen_();
    while (raw > limit);
    return raw % span;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!ints_.empty()) {
        int v = ints_.front();
        ints_.pop_front();
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(span)));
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
    // Points of the square [-1, 1]^2 kept when inside the circle are uniform over the disc. Only
    // exact arithmetic decides (no sine or cosine, whose last bit differs between maths libraries),
    // and an accepted point is inside by construction. About 79 % of tries are kept.
    for (;;) {
        Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.sqrMagnitude() <= 1.f) return p;
    }
}

}  // namespace af
