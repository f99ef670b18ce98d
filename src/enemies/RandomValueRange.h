#pragma once
// A draw over a list of whole-number ranges in which every number the ranges cover is equally likely,
// so a wide range is picked more often than a narrow one.
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace af {

class RandomSource;

class RandomValueRange {
public:
    struct Range {
        int32_t min = 0;
        int32_t max = 0;  // inclusive
        int32_t range() const { return max - min + 1; }
    };

    // Raised when no range takes the draw, which only a range with max below min can cause.
    class NeverHappens : public std::logic_error {
    public:
        NeverHappens() : std::logic_error("This should never happen") {}
    };

    // 0 for an empty list. Uses the current engine's random source unless one is given.
    static int RandomValueFromRanges(const std::vector<Range>& ranges);
    static int RandomValueFromRanges(const std::vector<Range>& ranges, RandomSource& random);
};

}  // namespace af
