#pragma once
// A picture in one of the packed atlas pages, and the library that names them all.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Bitmap.h"

namespace af {

// Pages the renderer makes itself rather than uploading from the library.
inline constexpr int kWhitePage = -1;    // one white pixel: plain tinted shapes
inline constexpr int kMissingPage = -2;  // magenta and black checks: the stand-in for a missing sprite
inline constexpr int kMissingPageSize = 8;

struct Sprite {
    std::string name;
    int page = kWhitePage;           // atlas page index, or one of the built-in pages above
    // Where the whole picture sits on the page, in pixels. A page may hold only the painted part (see
    // opaqueMin/opaqueMax): the rest of the rect can then lie over other sprites or off the page, so
    // whatever samples the page cuts its drawing to that part.
    int x = 0, y = 0, w = 1, h = 1;
    float pixelsPerUnit = 64;
    float pivotX = 0.5f, pivotY = 0.5f;  // 0..1 from the left and from the bottom
    float border = 0;                    // nine-slice border in pixels (buttons, panels), 0 = none
    // Where the picture has any paint, in sprite-local 0..1 (v from the bottom). Quads are cut down to
    // it, so the transparent margin around a glow costs no fill (and needs no texels).
    Vector2 opaqueMin{0, 0}, opaqueMax{1, 1};
    Vector2 worldSize() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
};

// Reads a page's pixels again after they were freed, from wherever they first came from, into `page`
// (whose size is set); false with the reason. A page with one can have its texture let go while no scene
// draws from it and made again when one does.
using PagePixelSource = std::function<bool(Bitmap& page, std::string& error)>;

// Every sprite of the game by name. Filled once at start-up from the packed atlas; pointers stay valid
// for the life of the program. A missing name is reported once and answered with a visible stand-in,
// so a typo shows as a magenta square rather than a crash.
class SpriteLibrary {
public:
    static SpriteLibrary& Get();

    const Sprite* Find(const std::string& name) const;  // nullptr when absent
    const Sprite* operator[](const std::string& name) const;  // stand-in when absent (logged once)
    // The magenta square answered for missing names (one unit across in the world).
    static const Sprite* StandIn();
    // Adding a name again updates that sprite in place, so pointers handed out earlier see the change.
    void Add(const Sprite& sprite);
    int AddPage(Bitmap page, PagePixelSource source = {});
    const std::vector<Bitmap>& pages() const { return pages_; }
    // Bumped whenever pages change, so a renderer knows to upload again.
    int revision() const { return revision_; }
    // Bumped by Clear: pages uploaded before it are gone; pages added since count from 0 again.
    int clears() const { return clears_; }
    // Frees a page's pixels once it lives on the graphics card (its size stays known). A renderer
    // made afterwards finds the page empty, so only a program with one renderer for good does this.
    void ReleasePixels(int page);
    // Whether the page's pixels can be had again once freed.
    bool CanReadPixelsAgain(int page) const;
    // The page's pixels: those held, else read from its source into `scratch`, which is then returned.
    // Null with the reason when it has neither.
    const Bitmap* PixelsOf(int page, Bitmap& scratch, std::string& error) const;
    // Asked about each name that is not found; returning true means the handler added something (a
    // placeholder, say) and the name is looked up again.
    void SetMissHandler(std::function<bool(const std::string&)> handler) { missHandler_ = std::move(handler); }
    // A record for art still being made: it draws nothing until a sprite of that name is added, which
    // fills the same record, so whoever holds the pointer shows the picture from then on.
    void Reserve(const std::string& name);
    size_t size() const { return byName_.size(); }
    // Size in pixels of a page (built-in pages included); {1, 1} for an unknown page.
    Vector2 PageSize(int page) const;
    // Drops every sprite and page (tests, a reload). Pointers handed out earlier stay valid: they show
    // the stand-in until a sprite of the same name is added again, which refills the same record.
    void Clear();

private:
    std::deque<Sprite> sprites_;                         // every record ever made, never freed
    std::unordered_map<std::string, Sprite*> records_;   // name -> its record, across Clear
    std::unordered_map<std::string, const Sprite*> byName_;  // the names present now
    std::vector<Bitmap> pages_;
    std::vector<PagePixelSource> sources_;  // one per page, empty where there is none
    mutable std::unordered_map<std::string, bool> reportedMissing_;
    std::function<bool(const std::string&)> missHandler_;
    int revision_ = 0;
    int clears_ = 0;
};

}  // namespace af
