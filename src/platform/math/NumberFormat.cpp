/*
 * Turns numbers into label text, rounds to decimal places and reads signed integers back. The
 * double form of FormatN0 rounds and clamps, then leaves the grouping to the integer form.
 */
#include "platform/math/NumberFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace af {

std::string FormatN0(int64_t value) {
    // Work on the magnitude as unsigned so INT64_MIN is safe.
    uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(mag);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 10000 has three left at i
        // = 2, giving 10,000. The i > 0 test keeps 100000 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return value < 0 ? "-" + out : out;
}

std::string FormatN0(double value) {
    if (!std::isfinite(value)) return "0";
    double r = std::nearbyint(value);  // default rounding mode: half to even
    // Casting a double outside the int64_t range is undefined, so magnitudes from 9.2e18 up, just
    // short of the limit, become the limit itself.
    if (r >= 9.2e18 || r <= -9.2e18) return FormatN0(static_cast<int64_t>(r > 0 ? INT64_MAX : INT64_MIN));
    return FormatN0(static_cast<int64_t>(r));
}

std::string FormatGeneral(double value, int significant) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significant, value);
    return buf;
}

double RoundHalfEven(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    // Values a hair off .5 because of binary representation still count as halves.
    double floorV = std::floor(scaled);
    double frac = scaled - floorV;
    double rounded;
    // On a half the even neighbour wins: 2.5 floors to 2 and stays, while -2.5 floors to the odd
    // -3 and goes up to -2.
    if (std::fabs(frac - 0.5) < 1e-9)
        rounded = std::fmod(floorV, 2.0) == 0 ? floorV : floorV + 1;
    else
        rounded = std::nearbyint(scaled);
    return rounded / scale;
}

bool ParseInt64(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    // strtoll reports overflow through errno but never clears it, so an ERANGE left by an earlier
    // call would reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace af
