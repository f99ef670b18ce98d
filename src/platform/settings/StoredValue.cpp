/*
 * Turns one stored value into an int, a float or a string, or into an empty optional when it does
 * not stand for one value of that kind. Each reader switches on the storage class, and the helpers
 * above the readers check the form and range of reals and number text before converting them. Text
 * bound for a float passes a grammar check before a stream parses it, since a stream would stop at
 * the first odd character and still succeed. No state is kept between calls, so they can come in
 * any order.
 */
#include "platform/settings/StoredValue.h"

#include "platform/math/FloatBits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace af {
namespace {

// The result is a view into the caller's characters, not a copy, so it must not outlive them.
std::string_view Trimmed(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A sign, digits with at most one point among them, and an optional exponent: nothing strtod would
// also take, such as hex, "inf" or "nan", and nothing after the number.
bool IsDecimalNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
    // Digits on either side of the point are enough: "5." and ".5" pass, while "", "-" and "."
    // stop here.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything left over refuses the text: "2.5e-3" is used up to its end, but "2.5 3" stops at
    // the inner space.
    return i == text.size();
}

// Streams in the classic locale, so that a player's locale cannot turn "2.5" into 2 or 25.
std::optional<double> ParseDecimal(std::string_view text) {
    text = Trimmed(text);
    if (!IsDecimalNumber(text)) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double number = 0;
    in >> number;
    // The grammar puts no limit on size, so "1e999" gets this far and is refused because the
    // stream fails on overflow.
    if (in.fail() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<int> IntFromWhole(double number) {
    // Infinity equals its own floor, so the finite test has to stand beside the fraction test. 3.0
    // goes on, 2.5 does not.
    if (!std::isfinite(number) || number != std::floor(number)) return std::nullopt;
    // Must come before the cast, because converting a double outside int's range is undefined
    // behaviour.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<int> IntFromText(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes no plus sign, so it is removed by hand; without this test "+-5" would
        // then read as -5. A lone "+" leaves empty text, which from_chars refuses.
        if (!text.empty() && !IsDigit(text.front())) return std::nullopt;
    }
    // Parsed in 64 bits, so "3000000000" is read whole and then refused by the int range test
    // below.
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end must be reached, so "12abc" and also "12.0" are refused, although a real 12.0 reads
    // as 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(number);
}

std::optional<float> FloatFromNumber(double number) {
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(number);
}

// The fewest digits that read back as the same double.
std::string ShortestText(double number) {
    for (int digits = 1;; ++digits) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << number;
        // 2.5 gives "2" at one digit, which does not read back, then "2.5" at two. Seventeen
        // digits identify any double; the limit also ends the loop for infinity and NaN, which
        // ParseDecimal refuses.
        if (digits >= 17 || ParseDecimal(out.str()) == number) return out.str();
    }
}

}  // namespace

std::optional<int> ReadAsInt(const StoredValue& value) {
    switch (value.storage) {
        case StoredValue::Storage::Integer:
            if (value.integer < std::numeric_limits<int>::min() || value.integer > std::numeric_limits<int>::max())
                return std::nullopt;
            return static_cast<int>(value.integer);
        case StoredValue::Storage::Real: return IntFromWhole(value.real);
        case StoredValue::Storage::Text: return IntFromText(value.text);
        case StoredValue::Storage::Blob: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> ReadAsFloat(const StoredValue& value) {
    switch (value.storage) {
        case StoredValue::Storage::Integer: {
            // An integer is taken as a bit pattern, not as a quantity: 1065353216 (0x3F800000) is
            // 1.0f. Negative values and those over 32 bits would lose bits in the cast, so they
            // are refused.
            if (value.integer < 0 || value.integer > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
            return FloatFromBits(static_cast<std::uint32_t>(value.integer));
        }
        case StoredValue::Storage::Real: return FloatFromNumber(value.real);
        case StoredValue::Storage::Text:
            if (std::optional<double> number = ParseDecimal(value.text)) return FloatFromNumber(*number);
            return std::nullopt;
        case StoredValue::Storage::Blob: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ReadAsString(const StoredValue& value) {
    switch (value.storage) {
        case StoredValue::Storage::Integer: return std::to_string(value.integer);
        case StoredValue::Storage::Real: return ShortestText(value.real);
        case StoredValue::Storage::Text: return value.text;
        case StoredValue::Storage::Blob: return std::nullopt;
    }
    return std::nullopt;
}

std::string DescribeStored(const StoredValue& value) {
    constexpr size_t kShown = 40;
    switch (value.storage) {
        case StoredValue::Storage::Integer: return std::to_string(value.integer);
        case StoredValue::Storage::Real: return ShortestText(value.real);
        case StoredValue::Storage::Text: {
            std::string shown = "'";
            for (size_t i = 0; i < value.text.size() && i < kShown; ++i) {
                // Unsigned, or bytes from 0x80 up could turn negative where char is signed and be
                // replaced by '?' as if they were control characters.
                const auto c = static_cast<unsigned char>(value.text[i]);
                shown += c < 0x20 || c == 0x7f ? '?' : value.text[i];
            }
            return shown + (value.text.size() > kShown ? "'..." : "'");
        }
        case StoredValue::Storage::Blob: {
            static const char kHex[] = "0123456789abcdef";
            std::string shown = "x'";
            // Each byte takes two hex digits, so 20 bytes fill the same 40 characters that text
            // may use.
            for (size_t i = 0; i < value.text.size() && i < kShown / 2; ++i) {
                const auto c = static_cast<unsigned char>(value.text[i]);
                shown += kHex[c >> 4];
                shown += kHex[c & 15];
            }
            return shown + (value.text.size() > kShown / 2 ? "'..." : "'");
        }
    }
    return "";
}

}  // namespace af
