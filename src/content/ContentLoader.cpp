#include "content/ContentLoader.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "content/bake/BakedArt.h"
#include "content/bake/ContentBake.h"
#include "platform/core/Debug.h"
#include "platform/core/WorkerPool.h"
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
// The painted part of a picture in its pixels, one pixel wider each way so filtering at its edge still
// blends in; empty when nothing is painted at all.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1 and y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
PixelBox FindPaintedBox(const Bitmap& b) {
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (UnpackRGBA(b.At(x, y)).a > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {std::max(x0 - 1, 0), std::max(y0 - 1, 0), std::min(x1 + 2, b.width), std::min(y1 + 2, b.height)};
}

Bitmap Crop(const Bitmap& b, const PixelBox& box) {
    Bitmap out(box.x1 - box.x0, box.y1 - box.y0);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(b.pixels.begin() + std::ptrdiff_t(size_t(box.y0 + y) * size_t(b.width) + size_t(box.x0)),
                    out.width, out.pixels.begin() + std::ptrdiff_t(size_t(y) * size_t(out.width)));
    return out;
}

// A picture ready for the atlas, with what the sprite record needs that is found from its pixels. Only
// its painted part goes on a page: every quad drawn of a sprite is cut to that part, so the transparent
// margin around a glow (a quarter of the start page) would only take texture memory and upload time.
struct Prepared {
    SpriteImage image;  // its bitmap cut to the painted part
    Sprite record;      // its size the whole picture's
    int cutX = 0, cutY = 0;  // where the painted part starts in the whole picture
};
using Batch = std::vector<Prepared>;

Batch DrawFamily(const ArtFamily& family) {
    std::vector<SpriteImage> images;
    family.build(images);
    Batch out;
    out.reserve(images.size());
    for (SpriteImage& image : images) {
        Prepared p;
        p.record.name = image.name;
        p.record.pixelsPerUnit = image.pixelsPerUnit;
        p.record.pivotX = image.pivotX;
        p.record.pivotY = 1 - image.pivotY;  // the art counts from the top, sprites from the bottom
        p.record.border = NineSliceBorder(image.name);
        p.record.w = image.bitmap.width;
        p.record.h = image.bitmap.height;
        const PixelBox box = FindPaintedBox(image.bitmap);
        if (box.empty()) {
            p.record.opaqueMin = p.record.opaqueMax = {0, 0};  // nothing of it is ever drawn
            image.bitmap = Bitmap(1, 1);
        } else {
            const float w = float(image.bitmap.width), h = float(image.bitmap.height);
            p.record.opaqueMin = {float(box.x0) / w, 1 - float(box.y1) / h};  // rows count down, v counts up
            p.record.opaqueMax = {float(box.x1) / w, 1 - float(box.y0) / h};
            p.cutX = box.x0;
            p.cutY = box.y0;
            if (box.x0 > 0 || box.y0 > 0 || box.x1 < image.bitmap.width || box.y1 < image.bitmap.height)
                image.bitmap = Crop(image.bitmap, box);
        }
        p.image = std::move(image);
        out.push_back(std::move(p));
    }
    return out;
}

// Pictures packed into pages of their own, appended to `placed` (records counting pages from its first).
void PackInto(PlacedArt& placed, Batch pictures) {
    std::vector<AtlasItem> items;
    items.reserve(pictures.size());
    for (const Prepared& p : pictures) items.push_back({p.image.name, &p.image.bitmap});
    Atlas atlas;
    try {
        atlas = AtlasPacker(kPageSize).Pack(items);
    } catch (const AtlasError& e) {
        placed.error = e.what();
        return;
    }
    const int firstPage = static_cast<int>(placed.pages.size());
    for (Prepared& p : pictures) {
        const AtlasRect* r = atlas.Find(p.image.name);
        if (!r) continue;
        p.record.page = firstPage + r->page;
        // The whole picture's corner, which may lie off the page or over a neighbour: only the painted
        // part at (cutX, cutY) in it is ever sampled.
        p.record.x = r->x - p.cutX;
        p.record.y = r->y - p.cutY;
        placed.sprites.push_back(std::move(p.record));
    }
    for (Bitmap& page : atlas.pages) placed.pages.push_back(std::move(page));
}

// The pictures of a group, as records ready to join the library: all on shared pages, or each family
// on pages of its own.
PlacedArt Place(std::vector<Batch> batches, bool pagePerFamily) {
    PlacedArt placed;
    if (pagePerFamily) {
        for (Batch& b : batches)
            if (placed.error.empty()) PackInto(placed, std::move(b));
    } else {
        Batch pictures;
        for (Batch& b : batches)
            for (Prepared& p : b) pictures.push_back(std::move(p));
        PackInto(placed, std::move(pictures));
    }
    if (!placed.error.empty()) placed.sprites.clear(), placed.pages.clear();
    return placed;
}

bool PagePerFamily(ArtNeed need) { return need == ArtNeed::Later; }

PlacedArt PlaceWhenDrawn(std::vector<std::future<Batch>>& families, ArtNeed need) {
    std::vector<Batch> batches;
    for (auto& f : families) batches.push_back(f.get());
    return Place(std::move(batches), PagePerFamily(need));
}

bool Install(PlacedArt placed, ArtPixels pixels) {
    if (!placed.error.empty()) {
        Debug::Log("Art: the sprites could not be packed: " + placed.error + "; drawing stand-ins");
        return false;
    }
    SpriteLibrary& library = SpriteLibrary::Get();
    const int firstPage = static_cast<int>(library.pages().size());
    for (size_t i = 0; i < placed.pages.size(); ++i) {
        PagePixelSource source = i < placed.sources.size() ? std::move(placed.sources[i]) : PagePixelSource{};
        const int index = library.AddPage(std::move(placed.pages[i]), std::move(source));
        if (pixels == ArtPixels::None) library.ReleasePixels(index);
    }
    for (Sprite& s : placed.sprites) {
        s.page += firstPage;
        library.Add(s);
    }
    return true;
}

// Whether a group's pixels are read with its records.
bool ReadsPixelsAtOnce(ArtNeed need, ArtPixels pixels) {
    return pixels == ArtPixels::Held || (pixels == ArtPixels::OnDemand && need == ArtNeed::AtStart);
}

// A group from the build's baked content when it has a good copy, else drawn here: its families side by
// side on the pool, then packed by a task queued behind them (so they are running or done when it waits).
std::future<PlacedArt> LoadGroup(ArtNeed need, ArtPixels pixels) {
    WorkerPool& pool = WorkerPool::Shared();
    if (std::shared_ptr<const PackFile> bake = ContentBake()) {
        return pool.Submit([bake, need, pixels] {
            PlacedArt placed;
            std::string error;
            if (ReadBakedArt(*bake, ArtGroupName(need), ReadsPixelsAtOnce(need, pixels), placed, error)) {
                // Every page can be read again from the bake, so its texture can be let go and made again.
                for (size_t i = 0; i < placed.pages.size(); ++i)
                    placed.sources.push_back([bake, need, i](Bitmap& page, std::string& why) {
                        return ReadBakedPage(*bake, ArtGroupName(need), i, page, why);
                    });
                return placed;
            }
            Debug::Log("Art: " + error + "; drawing that art instead");
            return DrawArtGroup(need, /*sideBySide=*/false);
        });
    }
    auto families = std::make_shared<std::vector<std::future<Batch>>>();
    for (const ArtFamily& f : ArtFamilies())
        if (f.need == need) families->push_back(pool.Submit([&f] { return DrawFamily(f); }));
    return pool.Submit([families, need] { return PlaceWhenDrawn(*families, need); });
}

struct ArtLoading {
    std::future<PlacedArt> start, later;
    ArtPixels pixels = ArtPixels::Held;
};

ArtLoading& Loading() {
    static ArtLoading loading;
    return loading;
}

}  // namespace

PlacedArt DrawArtGroup(ArtNeed need, bool sideBySide) {
    std::vector<Batch> batches;
    if (sideBySide) {
        std::vector<std::future<Batch>> families;
        for (const ArtFamily& f : ArtFamilies())
            if (f.need == need) families.push_back(WorkerPool::Shared().Submit([&f] { return DrawFamily(f); }));
        return PlaceWhenDrawn(families, need);
    }
    for (const ArtFamily& f : ArtFamilies())
        if (f.need == need) batches.push_back(DrawFamily(f));
    return Place(std::move(batches), PagePerFamily(need));
}

void BeginArtLoading(ArtPixels pixels) {
    FinishArtLoading();  // a load still running finishes first, so its pages cannot land in the new one
    SpriteLibrary::Get().Clear();
    ArtLoading& loading = Loading();
    loading.pixels = pixels;
    // The group every scene needs goes first, so the pool works on it before the rest.
    loading.start = LoadGroup(ArtNeed::AtStart, pixels);
    loading.later = LoadGroup(ArtNeed::Later, pixels);
}

bool InstallStartArt() {
    ArtLoading& loading = Loading();
    if (!loading.start.valid()) return true;
    const bool ok = Install(loading.start.get(), loading.pixels);
    // A name of the art still being drawn gets a placeholder that fills in when the art arrives.
    if (loading.later.valid())
        SpriteLibrary::Get().SetMissHandler([](const std::string& name) {
            for (std::string_view listed : sprites::AllNames())
                if (listed == name) {
                    SpriteLibrary::Get().Reserve(name);
                    return true;
                }
            return false;
        });
    return ok;
}

void InstallLateArtIfReady() {
    ArtLoading& loading = Loading();
    if (!loading.later.valid() || loading.start.valid()) return;
    if (loading.later.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Install(loading.later.get(), loading.pixels);
    SpriteLibrary::Get().SetMissHandler(nullptr);
}

void FinishArtLoading() {
    ArtLoading& loading = Loading();
    InstallStartArt();
    if (loading.later.valid()) Install(loading.later.get(), loading.pixels);
    SpriteLibrary::Get().SetMissHandler(nullptr);
}

bool LoadArtIntoSpriteLibrary() {
    BeginArtLoading(ArtPixels::Held);
    ArtLoading& loading = Loading();
    bool ok = InstallStartArt();
    ok = Install(loading.later.get(), loading.pixels) && ok;
    SpriteLibrary::Get().SetMissHandler(nullptr);
    return ok;
}

}  // namespace af
