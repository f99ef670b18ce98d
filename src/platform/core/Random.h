#pragma once
// One seedable random source for the whole game, so a run can be replayed from its seed on any
// platform and standard library, and a script hook so tests can decide what each draw returns.
#include <cstdint>
#include <deque>
#include <random>

#include "platform/math/Vector.h"

namespace af {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float with both bounds included; the bounds may come in either order.
    float Range(float a, float b);
    // Uniform point inside the unit circle (rim included), drawn as x then y from the square until one
    // falls inside; scripted floats are taken as those coordinates.
    Vector2 InsideUnitCircle();
    // Uniform float in [0, 1].
    float Value();

    // Tests: queue the results of the next draws. An int draw takes the next scripted int, a float draw
    // the next scripted float; results outside the asked range are clamped into it.
    void ScriptInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
    void ScriptFloats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }
    void ClearScript() {
        ints_.clear();
        floats_.clear();
    }
    size_t scriptedLeft() const { return ints_.size() + floats_.size(); }

private:
    uint64_t Below(uint64_t span);  // unbiased integer in [0, span), span > 0

    std::mt19937_64 gen_;
    std::deque<int> ints_;
    std::deque<float> floats_;
};

// Static facade over the current Engine's source: Random::Range(0, 4), Random::Range(0.6f, 1.2f).
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float a, float b);
    static Vector2 insideUnitCircle();
    static float value();
    static RandomSource& source();
};

}  // namespace af
