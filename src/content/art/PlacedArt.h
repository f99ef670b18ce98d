#pragma once
// The sprites of one loading group (those every scene needs, those drawn later) placed on atlas pages of
// their own, as they go into the sprite library: the records' page numbers count from the group's first
// page. Drawn and packed at start-up, or read back from the build's baked content.
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/Sprite.h"

namespace af {

struct PlacedArt {
    std::vector<Sprite> sprites;
    std::vector<Bitmap> pages;
    // Per page where it can be read again once its pixels are freed (from the baked content); empty
    // for art drawn at start, which only its texture keeps.
    std::vector<PagePixelSource> sources;
    std::string error;  // the group could not be packed: none of it goes into the library
};

}  // namespace af
