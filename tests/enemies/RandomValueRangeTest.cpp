// The weighted draw over whole-number ranges: every covered number equally likely, 0 for no ranges,
// and the failure a reversed range can bring.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "enemies/RandomValueRange.h"
#include "platform/core/Random.h"

namespace af {
namespace {

using Range = RandomValueRange::Range;

TEST(RandomValueRange, EachDrawMapsOntoOneCoveredNumber) {
    // The example: {1..3} and {10..10} cover four numbers, so the draw is 0..3.
    const std::vector<Range> ranges = {{1, 3}, {10, 10}};
    const int expected[] = {1, 2, 3, 10};
    RandomSource random;
    for (int a = 0; a < 4; ++a) {
        random.ScriptInts({a});
        EXPECT_EQ(RandomValueRange::RandomValueFromRanges(ranges, random), expected[a]) << a;
    }
    // A script past the total is clamped to the last number: the draw's upper bound is the total.
    random.ScriptInts({7});
    EXPECT_EQ(RandomValueRange::RandomValueFromRanges(ranges, random), 10);
}

TEST(RandomValueRange, CoveredNumbersAreEquallyLikely) {
    RandomSource random(42);
    std::map<int, int> seen;
    const int draws = 8000;
    for (int k = 0; k < draws; ++k) ++seen[RandomValueRange::RandomValueFromRanges({{1, 3}, {10, 10}}, random)];
    ASSERT_EQ(seen.size(), 4u);
    for (int v : {1, 2, 3, 10}) {
        EXPECT_GT(seen[v], draws / 4 - 250) << v;
        EXPECT_LT(seen[v], draws / 4 + 250) << v;
    }
}

TEST(RandomValueRange, NoRangesGiveZeroWithoutADraw) {
    RandomSource random;
    random.ScriptInts({3});
    EXPECT_EQ(RandomValueRange::RandomValueFromRanges({}, random), 0);
    EXPECT_EQ(random.scriptedLeft(), 1u);
}

TEST(RandomValueRange, AReversedRangeFailsWhenTheDrawFallsPastTheOthers) {
    struct Case {
        std::vector<Range> ranges;
        int draw;
        bool fails;
        int value;
    };
    const Case cases[] = {
        // Alone, {5..3} counts -1 numbers: nothing can take the draw.
        {{{5, 3}}, 0, true, 0},
        // Beside a good range it only shrinks the total (3 - 1 = 2), so the draw never reaches it.
        {{{1, 3}, {5, 3}}, 1, false, 2},
        {{{1, 3}, {5, 3}}, 9, false, 2},
    };
    for (const Case& c : cases) {
        RandomSource random;
        random.ScriptInts({c.draw});
        if (c.fails) {
            try {
                RandomValueRange::RandomValueFromRanges(c.ranges, random);
                ADD_FAILURE() << "no failure";
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "This should never happen");
            }
        } else {
            EXPECT_EQ(RandomValueRange::RandomValueFromRanges(c.ranges, random), c.value);
        }
    }
}

}  // namespace
}  // namespace af
