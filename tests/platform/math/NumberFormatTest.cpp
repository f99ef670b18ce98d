// Number display and parsing: grouped integers, the general form, rounding halves to even, and strict
// 64-bit parsing of stored numbers.
#include "platform/math/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace af {
namespace {

TEST(NumberFormatTest, FormatN0GroupsThousands) {
    struct Case {
        int64_t value;
        const char* expected;
    };
    // The smallest value is the hard one: its magnitude is one more than the largest int64_t, so
    // simply negating it would overflow. The rows 999, -999 and 100000 guard against a separator
    // placed before the first digit.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-999, "-999"},
        {100000, "100,000"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatN0(c.value), c.expected);
    const int coins = 10000;  // the game's counters are plain ints
    EXPECT_EQ(FormatN0(coins), "10,000");
}

TEST(NumberFormatTest, FormatGeneralIsShortWithoutSeparatorsOrTrailingZeros) {
    struct Case {
        double value;
        const char* expected;
    };
    // 1234567 must stay free of both separators and an exponent.
    const Case cases[] = {{2, "2"}, {2.0, "2"}, {1.1, "1.1"}, {0.35, "0.35"}, {-0.5, "-0.5"}, {1234567, "1234567"}, {0, "0"}};
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.expected);
}

TEST(NumberFormatTest, RoundHalfEvenRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // 0.125 and 0.375 are exact in binary, so they are true halves at two decimals: 12.5 goes to
    // the even 12 and 37.5 to the even 38, giving 0.12 and 0.38.
    const Case cases[] = {
        {2.5, 0, 2},    {3.5, 0, 4},      {-2.5, 0, -2},    {2.4, 0, 2},
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.234, 2, 1.23},
        // stat values are floats widened to double before rounding
        {static_cast<double>(0.35f), 2, 0.35}, {static_cast<double>(1.1f), 2, 1.1}, {static_cast<double>(2.0f), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " to " << c.decimals);
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.expected);
    }
    // Widening 0.35f to double gives roughly 0.34999999, so rounding to two decimals has to come
    // before formatting for the text to read "0.35".
    EXPECT_EQ(FormatGeneral(RoundHalfEven(static_cast<double>(0.35f), 2)), "0.35");
    EXPECT_EQ(FormatGeneral(RoundHalfEven(static_cast<double>(1.1f), 2)), "1.1");
}

TEST(NumberFormatTest, ParseInt64AcceptsOnlyPlainInRangeIntegers) {
    struct Good {
        const char* text;
        int64_t value;
    };
    const Good good[] = {{"0", 0}, {"-42", -42}, {"+7", 7}, {"9223372036854775807", std::numeric_limits<int64_t>::max()},
                         {"-9223372036854775808", std::numeric_limits<int64_t>::min()}};
    for (const Good& g : good) {
        int64_t out = 0;
        EXPECT_TRUE(ParseInt64(g.text, out)) << g.text;
        EXPECT_EQ(out, g.value) << g.text;
    }
    // Two of these lie exactly one step outside the 64-bit range; the others fail on stray
    // characters, surrounding spaces, a lone sign or no digits at all.
    for (const char* bad : {"12a", "", "1,000", "9223372036854775808", "-9223372036854775809", "-", " 12", "12 ", "1.5"}) {
        // The starting value 99 is not what any of these texts could plausibly yield, so it
        // reveals a write made on the failing path.
        int64_t out = 99;
        EXPECT_FALSE(ParseInt64(bad, out)) << '"' << bad << '"';
        EXPECT_EQ(out, 99) << "a failed parse leaves the value alone";
    }
}

}  // namespace
}  // namespace af
