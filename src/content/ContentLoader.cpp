#include "content/ContentLoader.h"

#include <algorithm>
#include <string>

#include "content/art/ArtLibrary.h"
#include "platform/core/Debug.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/Sprite.h"

namespace af {
namespace {
// One large page holds all the art, so a frame's sprites share one texture and batch into few calls;
// 4096 is within what GL ES 2 phones and WebGL offer.
constexpr int kPageSize = 4096;

// The frames meant to be stretched as nine pieces keep their border with the sprite.
float NineSliceBorder(const std::string& name) {
    for (const sprites::NineSlice& n : sprites::kNineSlices)
        if (n.name == name) return float(std::max(std::max(n.left, n.right), std::max(n.top, n.bottom)));
    return 0;
}
}  // namespace

bool LoadArtIntoSpriteLibrary() {
    SpriteLibrary& library = SpriteLibrary::Get();
    library.Clear();
    std::vector<SpriteImage> images = BuildAllSprites();
    std::vector<AtlasItem> items;
    items.reserve(images.size());
    for (const SpriteImage& image : images) items.push_back({image.name, &image.bitmap});
    Atlas atlas;
    try {
        atlas = AtlasPacker(kPageSize).Pack(items);
    } catch (const AtlasError& e) {
        Debug::Log(std::string("Art: the sprites could not be packed: ") + e.what() + "; drawing stand-ins");
        return false;
    }
    for (Bitmap& page : atlas.pages) library.AddPage(std::move(page));
    for (const SpriteImage& image : images) {
        const AtlasRect* r = atlas.Find(image.name);
        if (!r) continue;
        Sprite s;
        s.name = image.name;
        s.page = r->page;
        s.x = r->x;
        s.y = r->y;
        s.w = r->w;
        s.h = r->h;
        s.pixelsPerUnit = image.pixelsPerUnit;
        s.pivotX = image.pivotX;
        s.pivotY = 1 - image.pivotY;  // the art counts from the top, sprites from the bottom
        s.border = NineSliceBorder(image.name);
        library.Add(s);
    }
    return true;
}

}  // namespace af
