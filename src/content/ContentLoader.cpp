#include "content/ContentLoader.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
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

// Pictures packed into pages of their own, ready to join the library.
struct PackedBatch {
    Batch pictures;
    Atlas atlas;
    std::string error;  // packing failed: the pictures are dropped
};

PackedBatch Pack(std::vector<std::future<Batch>>& families) {
    PackedBatch packed;
    for (auto& f : families) {
        Batch b = f.get();
        for (Prepared& p : b) packed.pictures.push_back(std::move(p));
    }
    std::vector<AtlasItem> items;
    items.reserve(packed.pictures.size());
    for (const Prepared& p : packed.pictures) items.push_back({p.image.name, &p.image.bitmap});
    try {
        packed.atlas = AtlasPacker(kPageSize).Pack(items);
    } catch (const AtlasError& e) {
        packed.error = e.what();
    }
    return packed;
}

bool Install(PackedBatch packed, bool keepPixels) {
    if (!packed.error.empty()) {
        Debug::Log("Art: the sprites could not be packed: " + packed.error + "; drawing stand-ins");
        return false;
    }
    SpriteLibrary& library = SpriteLibrary::Get();
    const int firstPage = static_cast<int>(library.pages().size());
    for (Bitmap& page : packed.atlas.pages) {
        const int index = library.AddPage(std::move(page));
        if (!keepPixels) library.ReleasePixels(index);
    }
    for (Prepared& p : packed.pictures) {
        const AtlasRect* r = packed.atlas.Find(p.image.name);
        if (!r) continue;
        p.record.page = firstPage + r->page;
        p.record.x = r->x;
        p.record.y = r->y;
        p.record.w = r->w;
        p.record.h = r->h;
        library.Add(p.record);
    }
    return true;
}

struct ArtLoading {
    std::vector<std::future<Batch>> start;
    std::future<PackedBatch> later;
    bool keepPixels = true;
};

ArtLoading& Loading() {
    static ArtLoading loading;
    return loading;
}

}  // namespace

void BeginArtLoading(bool keepPixels) {
    FinishArtLoading();  // a load still running finishes first, so its pages cannot land in the new one
    SpriteLibrary::Get().Clear();
    ArtLoading& loading = Loading();
    loading.keepPixels = keepPixels;
    WorkerPool& pool = WorkerPool::Shared();
    // The families every scene needs go first, so the pool draws them before the rest.
    std::vector<const ArtFamily*> later;
    for (const ArtFamily& f : ArtFamilies()) {
        if (f.need == ArtNeed::AtStart)
            loading.start.push_back(pool.Submit([&f] { return DrawFamily(f); }));
        else
            later.push_back(&f);
    }
    auto families = std::make_shared<std::vector<std::future<Batch>>>();
    for (const ArtFamily* f : later) families->push_back(pool.Submit([f] { return DrawFamily(*f); }));
    // Submitted after the families it waits for, so they are already running or done when it starts.
    loading.later = pool.Submit([families] { return Pack(*families); });
}

bool InstallStartArt() {
    ArtLoading& loading = Loading();
    if (loading.start.empty()) return true;
    std::vector<std::future<Batch>> start;
    start.swap(loading.start);
    const bool ok = Install(Pack(start), loading.keepPixels);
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
    if (!loading.later.valid() || !loading.start.empty()) return;
    if (loading.later.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Install(loading.later.get(), loading.keepPixels);
    SpriteLibrary::Get().SetMissHandler(nullptr);
}

void FinishArtLoading() {
    ArtLoading& loading = Loading();
    bool ok = InstallStartArt();
    if (loading.later.valid()) ok = Install(loading.later.get(), loading.keepPixels) && ok;
    SpriteLibrary::Get().SetMissHandler(nullptr);
    (void)ok;
}

bool LoadArtIntoSpriteLibrary() {
    BeginArtLoading(true);
    ArtLoading& loading = Loading();
    bool ok = InstallStartArt();
    ok = Install(loading.later.get(), loading.keepPixels) && ok;
    SpriteLibrary::Get().SetMissHandler(nullptr);
    return ok;
}

}  // namespace af
