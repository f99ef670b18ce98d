/*
 * One template runs the same add, subtract and multiply checks at the edges of 32-bit and 64-bit
 * integers, where a result out of range must stop at the nearest limit and one in range must stay
 * exact.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/math/Saturating.h"

namespace af {
namespace {

template <class Int>
void ChecksAtTheLimits() {
    constexpr Int kMax = std::numeric_limits<Int>::max();
    constexpr Int kMin = std::numeric_limits<Int>::min();
    EXPECT_EQ(SaturatingAdd<Int>(kMax - 5, 5), kMax);
    EXPECT_EQ(SaturatingAdd<Int>(kMax - 5, 6), kMax);
    EXPECT_EQ(SaturatingAdd<Int>(kMax, kMax), kMax);
    EXPECT_EQ(SaturatingAdd<Int>(kMin, -1), kMin);
    // The limits have opposite signs and the minimum is one further from zero, so the sum is
    // exactly -1 and must not be clamped.
    EXPECT_EQ(SaturatingAdd<Int>(kMax, kMin), Int(-1));
    EXPECT_EQ(SaturatingAdd<Int>(40, 2), Int(42));
    EXPECT_EQ(SaturatingSubtract<Int>(kMin, 1), kMin);
    EXPECT_EQ(SaturatingSubtract<Int>(kMax, -1), kMax);
    // The true result is one more than the maximum, because the minimum has no positive
    // counterpart.
    EXPECT_EQ(SaturatingSubtract<Int>(0, kMin), kMax);
    EXPECT_EQ(SaturatingSubtract<Int>(44, 2), Int(42));
    EXPECT_EQ(SaturatingMultiply<Int>(kMax, 2), kMax);
    // The maximum is odd, so halving drops a remainder: for 32 bits, 1073741823 * 2 = 2147483646,
    // which fits without clamping.
    EXPECT_EQ(SaturatingMultiply<Int>(kMax / 2, 2), kMax - 1);
    EXPECT_EQ(SaturatingMultiply<Int>(kMin, 2), kMin);
    EXPECT_EQ(SaturatingMultiply<Int>(kMax, -2), kMin);
    EXPECT_EQ(SaturatingMultiply<Int>(kMin, -1), kMax);
    EXPECT_EQ(SaturatingMultiply<Int>(-6, -7), Int(42));
}

TEST(Saturating, ThirtyTwoBitArithmeticStopsAtTheLimits) { ChecksAtTheLimits<int32_t>(); }
TEST(Saturating, SixtyFourBitArithmeticStopsAtTheLimits) { ChecksAtTheLimits<int64_t>(); }

}  // namespace
}  // namespace af
