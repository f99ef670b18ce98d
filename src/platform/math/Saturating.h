#pragma once
// Integer arithmetic that stops at the type's limits instead of wrapping (which for signed types is
// undefined behaviour): for counters fed by values that can grow without bound, such as rewards
// that grow with the stage.
#include <limits>
#include <type_traits>

namespace af {

template <class Int>
constexpr Int SaturatingAdd(Int a, Int b) {
    static_assert(std::is_integral_v<Int>);
    Int sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
constexpr Int SaturatingSubtract(Int a, Int b) {
    static_assert(std::is_integral_v<Int>);
    Int difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
constexpr Int SaturatingMultiply(Int a, Int b) {
    static_assert(std::is_integral_v<Int>);
    Int product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

}  // namespace af
