#pragma once

#include <cstdint>
#include <cstring>

namespace af {

// The bit pattern of a float. std::bit_cast would say it, but the browser build's standard library
// does not have it yet; a memcpy compiles to the same single move.
inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The float a bit pattern stands for (the reverse of FloatBits).
inline float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace af
