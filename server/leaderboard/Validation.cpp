/*
 * Checks names, scores and bearer tokens by form alone, without looking anything up. Names are
 * walked one code point at a time by NextCodePoint, while ids and secrets go through IsLowerHex.
 * CheckName and CheckScore write their result only on success; SplitToken may fill its outputs and
 * still return false, so use them only after true.
 */
#include "Validation.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace lbserver {
namespace {

// Decodes one UTF-8 sequence at `i` (moving past it); false for a malformed or overlong one.
bool NextCodePoint(const std::string& s, size_t& i, uint32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t extra;
    // The smallest code point that needs this many bytes; anything below it is an overlong form.
    uint32_t min;
    if (b < 0x80) { cp = b; extra = 0; min = 0; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; min = 0x10000; }
    else return false;
    // Refuses a sequence cut off by the end of the string before its missing bytes are read.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 << 6 | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // C0 AF decodes to 0x2F, below 0x80, and is refused; surrogates are not valid in UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

// C0 and C1 controls, delete, and the line and paragraph separators: nothing a name should hold.
bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

// Upper case is refused, so an id has just one spelling and one Redis key.
bool IsLowerHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string CheckName(const std::string& raw, std::string& out) {
    // Trimming by bytes cannot split a character: in UTF-8 the byte 0x20 is only ever a space.
    // Tabs are not trimmed but refused below as controls.
    size_t begin = raw.find_first_not_of(' '), end = raw.find_last_not_of(' ');
    if (begin == std::string::npos) return "name must not be empty";
    const std::string name = raw.substr(begin, end - begin + 1);
    size_t characters = 0;
    for (size_t i = 0; i < name.size();) {
        uint32_t cp;
        if (!NextCodePoint(name, i, cp)) return "name must be valid UTF-8";
        if (IsControl(cp)) return "name must not hold control characters";
        // Counts code points, not bytes, so 24 characters may take up to 96 bytes.
        ++characters;
    }
    if (characters > kMaxNameCharacters)
        return "name must be at most " + std::to_string(kMaxNameCharacters) + " characters";
    out = name;
    return "";
}

std::string CheckScore(const nlohmann::json& value, int64_t& out) {
    static const std::string kRange =
        "score must be a whole number from 0 to " + std::to_string(std::numeric_limits<int64_t>::max());
    // A number past 64 bits arrives as a float, as does 1.5 or 1e3: all refused alike.
    if (!value.is_number_integer()) return kRange;
    // The JSON parser stores non-negative integers as unsigned. From 2^63 up they would turn
    // negative in the cast, hence the check before it.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return kRange;
        out = int64_t(u);
        return "";
    }
    const int64_t v = value.get<int64_t>();
    if (v < 0) return kRange;
    out = v;
    return "";
}

bool IsPlayerId(const std::string& id) { return IsLowerHex(id, kPlayerIdHexDigits); }

bool SplitToken(const std::string& token, std::string& playerId, std::string& secret) {
    // Splits at the first dot; a second one lands in the secret and fails the hex check.
    const size_t dot = token.find('.');
    if (dot == std::string::npos) return false;
    playerId = token.substr(0, dot);
    secret = token.substr(dot + 1);
    return IsPlayerId(playerId) && IsLowerHex(secret, kSecretHexDigits);
}

}  // namespace lbserver
