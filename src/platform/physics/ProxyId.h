#pragma once
// Handle to one collider in the trigger world. The generation makes a handle kept past Destroy
// harmless: once the slot is reused, the old handle no longer matches and is ignored.
#include <cstdint>

namespace af::physics {

struct ProxyId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return index == UINT32_MAX; }
    constexpr bool operator==(const ProxyId&) const = default;
};

}  // namespace af::physics
