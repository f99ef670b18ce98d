#pragma once
// Number display forms used by labels: grouped integers ("10,000") and the general form (shortest, no
// separators, no trailing zeros: 2, 1.1, 0.35).
#include <cstdint>
#include <string>

namespace af {

// An integer with group separators and no decimals; floats are rounded half to even first.
std::string FormatN0(int64_t value);
std::string FormatN0(double value);
// The game's counters are plain ints; without this overload such a call is ambiguous between the two above.
inline std::string FormatN0(int value) { return FormatN0(static_cast<int64_t>(value)); }
// General form: up to `significant` significant digits, trailing zeros dropped, no separators.
std::string FormatGeneral(double value, int significant = 15);
// Rounds to the given number of decimal places, halves to even.
double RoundHalfEven(double value, int decimals);
// Parses decimal digits (optionally signed) as a 64-bit integer; false on anything else or overflow.
bool ParseInt64(const std::string& text, int64_t& out);

}  // namespace af
