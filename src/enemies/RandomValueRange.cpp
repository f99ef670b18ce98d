/*
 * Draws an index below the summed range sizes, then walks to the range holding it.
 */
#include "enemies/RandomValueRange.h"

#include "platform/core/Random.h"

namespace af {

int RandomValueRange::RandomValueFromRanges(const std::vector<Range>& ranges) {
    return RandomValueFromRanges(ranges, Random::source());
}

int RandomValueRange::RandomValueFromRanges(const std::vector<Range>& ranges, RandomSource& random) {
    if (ranges.empty()) return 0;
    int total = 0;
    for (const Range& r : ranges) total += r.range();
    int a = random.Range(0, total);
    for (const Range& r : ranges) {
        // For 1..3 and 10..11, a draw of 3 skips the first range, becomes 0 and gives 10.
        if (a < r.range()) return r.min + a;
        a -= r.range();
    }
    throw NeverHappens();
}

}  // namespace af
