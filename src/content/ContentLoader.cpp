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

// A picture ready for the atlas, with what the sprite record needs that is found from its pixels.
struct Prepared {
    SpriteImage image;
    Sprite record;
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
        FindPaintedBox(image.bitmap, p.record);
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
        p.record.x = r->x;
        p.record.y = r->y;
        p.record.w = r->w;
        p.record.h = r->h;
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
