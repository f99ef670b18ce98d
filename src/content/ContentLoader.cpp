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
// The painted part of a picture, one pixel wider each way so filtering at its edge still blends in.
void FindPaintedBox(const Bitmap& b, Sprite& s) {
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (UnpackRGBA(b.At(x, y)).a > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) {  // nothing painted at all
        s.opaqueMin = s.opaqueMax = {0, 0};
        return;
    }
    x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 2, b.width), y1 = std::min(y1 + 2, b.height);  // exclusive
    const float w = float(b.width), h = float(b.height);
    s.opaqueMin = {float(x0) / w, 1 - float(y1) / h};  // rows count down, sprite v counts up
    s.opaqueMax = {float(x1) / w, 1 - float(y0) / h};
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
        FindPaintedBox(image.bitmap, s);
        library.Add(s);
    }
    return true;
}

}  // namespace af
