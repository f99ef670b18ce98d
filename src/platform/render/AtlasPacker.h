#pragma once
// Packs many small bitmaps into a few large texture pages so a whole layer of sprites can be drawn
// from one texture in one call.
//
// Every bitmap gets a padding ring whose pixels repeat its own edge pixels ("extruded"), so a
// sampler that reads a little past a sprite's edge (linear filtering, scaled drawing) sees the
// sprite's own border instead of its neighbour. Placement is a skyline bottom-left fit over items
// sorted by height, width and name, on pages of the width (up to the largest) that needs the fewest
// pages and then the least texture, so the same input always gives the same atlas.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Bitmap.h"

namespace af {

struct AtlasRect {
    int page = 0;
    int x = 0, y = 0;  // top-left pixel of the bitmap on its page (padding not included)
    int w = 0, h = 0;
};

struct AtlasEntry {
    std::string name;
    AtlasRect rect;
};

struct Atlas {
    std::vector<Bitmap> pages;
    std::vector<AtlasEntry> entries;  // sorted by name

    // Null when the name was not packed.
    const AtlasRect* Find(std::string_view name) const;
};

// Raised for input that cannot be packed; the message names the sprite and the problem.
class AtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AtlasItem {
    std::string name;
    const Bitmap* bitmap = nullptr;  // must stay alive during Pack
};

class AtlasPacker {
public:
    static constexpr int kDefaultPageSize = 2048;

    explicit AtlasPacker(int maxPageSize = kDefaultPageSize, int padding = 2);

    int maxPageSize() const { return maxPageSize_; }
    int padding() const { return padding_; }

    // Pages are at most maxPageSize square; each is trimmed to what was placed on it. Throws AtlasError for an empty, malformed, duplicate or oversize item.
    Atlas Pack(const std::vector<AtlasItem>& items) const;

private:
    int maxPageSize_;
    int padding_;
};

}  // namespace af
