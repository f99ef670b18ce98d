/*
 * Turns pairs of tags into bit filters: Set rebuilds the two parallel lists from the table, and
 * FilterFor then looks a tag up in them by linear search.
 */
#include "platform/physics/CollisionLayers.h"

#include "platform/core/Debug.h"

namespace af {
namespace {
// Bit 0 is the shared layer of every tag the table does not name.
constexpr int kNamedLayers = 31;
}  // namespace

int CollisionLayers::LayerOf(const std::string& tag) const {
    for (size_t k = 0; k < tags_.size(); ++k)
        if (tags_[k] == tag) return int(k);
    return -1;
}

void CollisionLayers::Set(const CollisionLayerTable& table) {
    tags_.clear();
    filters_.clear();
    auto layer = [this](const std::string& tag) {
        int k = LayerOf(tag);
        if (k >= 0 || int(tags_.size()) == kNamedLayers) return k;
        tags_.push_back(tag);
        // The tag is already pushed, so the first one gets 1u << 1 = 2 and the 31st 1u << 31.
        filters_.push_back({1u << tags_.size(), ~0u});
        return int(tags_.size()) - 1;
    };
    for (const auto& [a, b] : table.neverMeet) {
        const int ka = layer(a), kb = layer(b);
        if (ka < 0 || kb < 0) {
            Debug::Log("Collision layers: more than 31 tags named; \"" + a + "\" and \"" + b + "\" keep meeting");
            continue;
        }
        // Cleared on both sides, so a first pair with categories 2 and 4 leaves masks 0xfffffffb
        // and 0xfffffffd.
        filters_[size_t(ka)].mask &= ~filters_[size_t(kb)].category;
        filters_[size_t(kb)].mask &= ~filters_[size_t(ka)].category;
    }
}

CollisionFilter CollisionLayers::FilterFor(const std::string& tag) const {
    const int k = LayerOf(tag);
    // Set never clears bit 0 from a mask, so this default category 1 stays in every named tag's
    // mask.
    return k < 0 ? CollisionFilter{} : filters_[size_t(k)];
}

}  // namespace af
