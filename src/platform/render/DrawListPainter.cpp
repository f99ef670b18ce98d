/*
 * Draws a DrawList through SDL: page numbers become textures, triangles become geometry calls and
 * texts become copies of cached textures. Sync runs first in a frame and fixes which slots exist;
 * ReadAhead may then start reads on workers, and painting asks Get for each textured command,
 * which makes a texture on first use from those reads or directly from the library.
 * FinishReadingAhead must come before the library changes, because workers read from it. With
 * SDL's software renderer, textured geometry takes a separate path that splits out plain
 * rectangles and nudges some triangles. Paint keeps the order of the commands, so later ones cover
 * earlier ones.
 */
#include "platform/render/DrawListPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/WorkerPool.h"

namespace af {
namespace {
// Clamping first makes an overbright or negative channel saturate instead of wrapping round in the
// byte; 0.5 becomes 127.5 and rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_BlendMode ToSdl(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Texture* MakeMissingTexture(SDL_Renderer* renderer) {
    // Magenta and black checks: impossible to mistake for real art.
    Bitmap checks(kMissingPageSize, kMissingPageSize);
    // Halving the coordinates makes each check two pixels wide: (0,0) is magenta, (2,0) black,
    // (2,2) magenta again.
    for (int y = 0; y < checks.height; ++y)
        for (int x = 0; x < checks.width; ++x)
            checks.Set(x, y, ((x / 2 + y / 2) % 2) ? Rgba8{0, 0, 0, 255} : Rgba8{255, 0, 255, 255});
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, checks.width,
                                       checks.height);
    if (t) SDL_UpdateTexture(t, nullptr, checks.pixels.data(), checks.pitch());
    return t;
}
}  // namespace

PageTextures::PageTextures(SDL_Renderer* renderer) : renderer_(renderer) { missing_ = MakeMissingTexture(renderer); }

PageTextures::~PageTextures() {
    // Comes first so that no worker is still reading from the library for this object while its
    // members go away.
    FinishReadingAhead();
    Release();
    if (missing_) SDL_DestroyTexture(missing_);
}

// Empties the slots but keeps the missing-sprite texture, which depends on no library page.
void PageTextures::Release() {
    for (Slot& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    slots_.clear();
}

void PageTextures::Sync(SpriteLibrary& library) {
    FinishReadingAhead();  // the slots may change below
    ++frame_;
    library_ = &library;
    if (library.revision() != revision_) {
        revision_ = library.revision();
        // After a clear, or with fewer pages than slots, a slot's number may stand for another
        // page, so no old texture can be kept. Otherwise pages were only added or changed in
        // place: the resize keeps the existing textures and appends empty slots.
        if (library.clears() != clears_ || library.pages().size() < slots_.size()) {
            Release();
            clears_ = library.clears();
        }
        slots_.resize(library.pages().size());
        // A changed library may now be able to supply a page that failed before, so each gets one
        // more try.
        for (Slot& s : slots_) s.failed = false;
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // A page last drawn in frame 10 is kept through frame 190 (a difference of 180) and let go
        // in frame 191. A page that cannot be read again keeps its texture however long it is
        // idle, since its pixels may already have been released after the upload.
        if (s.texture && frame_ - s.lastDrawn > kIdleFrames && library.CanReadPixelsAgain(int(i))) {
            SDL_DestroyTexture(s.texture);
            s.texture = nullptr;
        }
    }
}

SDL_Texture* PageTextures::Make(int page) {
    Slot& slot = slots_[size_t(page)];
    std::string error;
    const Bitmap* pixels = TakeReadAhead(page, error);
    // An error from the read ahead means the page was already tried, so it is not read a second
    // time. An empty error with no pixels normally means that no read was started.
    if (!pixels && error.empty()) pixels = library_->PixelsOf(page, scratch_, error);
    SDL_Texture* t = nullptr;
    if (pixels) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->width, pixels->height);
        if (!t) error = SDL_GetError();
    }
    if (t) {
        SDL_UpdateTexture(t, nullptr, pixels->pixels.data(), pixels->pitch());
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        ++made_;
        // Must follow the upload: the pixels pointer may lead into the library's own copy, which
        // this call frees.
        if (releasePixelsAfterUpload) library_->ReleasePixels(page);
    } else if (!slot.failed) {
        const Vector2 size = library_->PageSize(page);
        Debug::Log("Renderer: could not make the texture of an atlas page of " + std::to_string(int(size.x)) + "x" +
                   std::to_string(int(size.y)) + ": " + error + "; its sprites show as stand-ins");
    }
    // Keeps Get from trying, and logging, again for each command that draws from the page.
    slot.failed = !t;
    // Read-back pixels are needed only for the upload: a page is megabytes.
    if (pixels == &scratch_) scratch_ = Bitmap();
    return t;
}

void PageTextures::ReadAhead(std::initializer_list<const DrawList*> lists) {
    if (!library_) return;
    for (const DrawList* list : lists)
        for (const DrawCommand& c : list->commands()) {
            const int page = c.page;
            if (c.kind != DrawCommand::Kind::Geometry || page < 0 || page >= static_cast<int>(slots_.size())) continue;
            const Slot& slot = slots_[size_t(page)];
            // Only pages that need a read are worth a worker: one with a texture needs nothing,
            // one whose pixels are still in the library can be uploaded directly, and a failed one
            // waits for Sync to clear its mark.
            if (slot.texture || slot.failed || !library_->pages()[size_t(page)].pixels.empty() ||
                !library_->CanReadPixelsAgain(page))
                continue;
            // A page often appears in several commands or lists; one read serves them all.
            if (std::any_of(reads_.begin(), reads_.end(), [&](const PendingRead& r) { return r.read->page == page; }))
                continue;
            auto read = std::make_shared<ReadingAhead>();
            read->page = page;
            // The library is not changed while a frame is drawn, and every read is finished (or
            // dropped unstarted) before the frame ends.
            SpriteLibrary* library = library_;
            std::future<void> done = WorkerPool::Shared().Submit([read, library] {
                // Whoever sets the flag first owns the read. Finding it set means the drawing
                // thread has taken the page over or dropped it, so the job ends without touching
                // the library. The shared pointer keeps the record alive even after its entry has
                // left the list.
                if (read->claimed.exchange(true)) return;
                const Bitmap* pixels = library->PixelsOf(read->page, read->pixels, read->error);
                read->ok = pixels != nullptr;
            });
            reads_.push_back({std::move(read), std::move(done)});
        }
}

const Bitmap* PageTextures::TakeReadAhead(int page, std::string& error) {
    auto it = std::find_if(reads_.begin(), reads_.end(), [&](const PendingRead& r) { return r.read->page == page; });
    if (it == reads_.end()) return nullptr;
    std::shared_ptr<ReadingAhead> read = it->read;
    // Setting the flag here either stops a job that has not started or shows that a worker got
    // there first. In the second case the wait also makes the worker's results visible before they
    // are read below.
    if (read->claimed.exchange(true)) {
        it->done.wait();  // a worker is reading it
    } else {
        read->ok = library_->PixelsOf(page, read->pixels, read->error) != nullptr;  // not started: read here
    }
    reads_.erase(it);
    // The record may die when this method returns, so the pixels move to the member that the
    // returned pointer refers to. They last until Make clears it after the upload.
    scratch_ = std::move(read->pixels);
    if (read->ok) return &scratch_;
    error = read->error;
    return nullptr;
}

void PageTextures::FinishReadingAhead() {
    // Claiming an unstarted read turns its job into a no-op, so only reads that a worker has
    // begun, or already finished, are waited on.
    for (PendingRead& r : reads_)
        if (r.read->claimed.exchange(true)) r.done.wait();
    reads_.clear();
}

SDL_Texture* PageTextures::Get(int page) {
    if (page == kWhitePage) return nullptr;
    if (page < 0 || page >= static_cast<int>(slots_.size()) || !library_) return missing_;
    Slot& slot = slots_[size_t(page)];
    if (!slot.texture && !slot.failed) slot.texture = Make(page);
    if (!slot.texture) return missing_;
    // Restarts the idle count that Sync checks. A new texture needs this at once: its slot may
    // still hold frame 0 and would otherwise look long unused.
    slot.lastDrawn = frame_;
    return slot.texture;
}

int PageTextures::residentPages() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.texture ? 1 : 0;
    return n;
}

DrawListPainter::DrawListPainter(SDL_Renderer* renderer, PageTextures& pages, TextCache& text)
    : renderer_(renderer), pages_(pages), text_(text) {
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer, it is treated as not being the software one and
    // geometry goes out unchanged.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
DrawListPainter::~DrawListPainter() = default;

void DrawListPainter::Paint(const DrawList& list, PaintStats& stats) {
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::Geometry)
            PaintGeometry(list, c, stats);
        else
            PaintText(c, stats);
    }
}

void DrawListPainter::PaintGeometry(const DrawList& list, const DrawCommand& c, PaintStats& stats) {
    if (c.vertexCount < 3) return;
    const auto& source = list.vertices();
    // The vertices are converted into a private copy, which also lets the software path move
    // corners without altering the list.
    scratch_.resize(c.vertexCount);
    SDL_Vertex* out = scratch_.data();
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        const DrawVertex& v = source[c.firstVertex + i];
        out[i].position = {v.position.x, v.position.y};
        out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_Texture* texture = pages_.Get(c.page);
    stats.vertices += static_cast<int>(c.vertexCount);
    if (texture) {
        // The blend mode is a property of the texture, and commands with different modes can share
        // a page, so it is set for each command. Untextured geometry takes the renderer's draw
        // blend mode instead.
        SDL_SetTextureBlendMode(texture, ToSdl(c.blend));
        if (software_) {
            PaintSoftware(texture, out, c.vertexCount, stats);
            return;
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(c.blend));
    }
    SDL_RenderGeometry(renderer_, texture, out, static_cast<int>(c.vertexCount), nullptr, 0);
    ++stats.geometryCalls;
}

namespace {
// The picture rectangle of an axis-aligned quad laid out as DrawList::AddQuad does (triangles BL BR TR,
// BL TR TL) with one colour; false for anything else (turned, sheared, shaded, or plain triangles).
bool AsRectangleCopy(const SDL_Vertex* v, int texW, int texH, SDL_Rect& src, SDL_FRect& dst, int& flip) {
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
               a.tex_coord.y == b.tex_coord.y;
    };
    // The two triangles must share the diagonal: vertices 0 and 3 are both bottom-left, 2 and 4
    // both top-right. With that settled, 0, 1, 2 and 5 are the four corners.
    if (!same(v[0], v[3]) || !same(v[2], v[4])) return false;
    const SDL_Vertex &bl = v[0], &br = v[1], &tr = v[2], &tl = v[5];
    if (bl.position.y != br.position.y || tl.position.y != tr.position.y || bl.position.x != tl.position.x ||
        br.position.x != tr.position.x)
        return false;
    // The picture must be upright too: u may change only from left to right and v only from top to
    // bottom. A quarter turn fails here, as a copy with flips cannot express it.
    if (bl.tex_coord.x != tl.tex_coord.x || br.tex_coord.x != tr.tex_coord.x || bl.tex_coord.y != br.tex_coord.y ||
        tl.tex_coord.y != tr.tex_coord.y)
        return false;
    for (int i : {1, 2, 5})
        if (std::memcmp(&v[i].color, &bl.color, sizeof(SDL_Color)) != 0) return false;
    const float x0 = std::min(bl.position.x, br.position.x), x1 = std::max(bl.position.x, br.position.x);
    const float y0 = std::min(tl.position.y, bl.position.y), y1 = std::max(tl.position.y, bl.position.y);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return false;
    dst = {x0, y0, x1 - x0, y1 - y0};
    // Which picture edge sits on the left and on the top decides the flips.
    const bool leftIsBl = bl.position.x <= br.position.x, topIsTl = tl.position.y <= bl.position.y;
    // With bottom-left at x 200 and u 0.25, and bottom-right at x 100 and u 0.5, the left screen
    // edge carries 0.5 and the right one 0.25, so the copy is flipped horizontally.
    const float uLeft = leftIsBl ? bl.tex_coord.x : br.tex_coord.x, uRight = leftIsBl ? br.tex_coord.x : bl.tex_coord.x;
    const float vTop = topIsTl ? tl.tex_coord.y : bl.tex_coord.y, vBottom = topIsTl ? bl.tex_coord.y : tl.tex_coord.y;
    flip = (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
    // On a page 1024 wide, u from 0.25 to 0.5 gives pixels 256 to 512. A span that rounds to
    // nothing still takes one pixel, so a single texel can be stretched over the rectangle.
    const int sx0 = int(std::lround(std::min(uLeft, uRight) * float(texW)));
    const int sx1 = int(std::lround(std::max(uLeft, uRight) * float(texW)));
    const int sy0 = int(std::lround(std::min(vTop, vBottom) * float(texH)));
    const int sy1 = int(std::lround(std::max(vTop, vBottom) * float(texH)));
    src = {sx0, sy0, std::max(sx1 - sx0, 1), std::max(sy1 - sy0, 1)};
    return true;
}
}  // namespace

// SDL's software renderer draws a textured rectangle stretched more than about eightfold from the
// wrong part of a large page (the middle of a nine-slice panel on a big screen shows other sprites), so
// there every plain rectangle goes as a scaled copy, which its blitter does right (and filters).
// Everything else still goes as triangles.
void DrawListPainter::PaintSoftware(SDL_Texture* texture, SDL_Vertex* v, uint32_t count, PaintStats& stats) {
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // Vertices from here up to the current position are triangles not yet sent; they go out
    // together in one call.
    uint32_t runStart = 0;
    auto flush = [&](uint32_t end) {
        if (end <= runStart) return;
        BreakTurnedRectangles(v + runStart, end - runStart);
        SDL_RenderGeometry(renderer_, texture, v + runStart, static_cast<int>(end - runStart), nullptr, 0);
        ++stats.geometryCalls;
    };
    uint32_t i = 0;
    while (i + 2 < count) {
        SDL_Rect src;
        SDL_FRect dst;
        int flip = 0;
        // Tried at each triangle, not every sixth vertex, so a rectangle after an odd number of
        // triangles is still found. With 15 vertices and one rectangle at 3 to 8, vertices 0 to 2
        // are flushed, the rectangle is copied, and 9 to 14 go out in the last flush.
        if (i + 5 < count && AsRectangleCopy(v + i, texW, texH, src, dst, flip)) {
            // Triangles that come before the rectangle must be drawn before it, or the overlap
            // would change.
            flush(i);
            // A copy has no vertex colours, so the quad's single colour is applied as modulation.
            SDL_SetTextureColorMod(texture, v[i].color.r, v[i].color.g, v[i].color.b);
            SDL_SetTextureAlphaMod(texture, v[i].color.a);
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            ++stats.geometryCalls;
            i += 6;
            runStart = i;
        } else {
            i += 3;
        }
    }
    flush(i);
    // Modulation stays with the texture, which later commands share, so it is set back to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// SDL's software renderer copies two triangles that make an axis-aligned rectangle as a plain
// rectangle blit, which ignores a picture turned a quarter turn inside it (a sprite at 90 degrees draws
// upright). Moving one corner of such a triangle by a hundredth of a pixel sends it down the triangle
// path, which maps the picture properly.
void DrawListPainter::BreakTurnedRectangles(SDL_Vertex* v, uint32_t count) const {
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        const SDL_FPoint p0 = v[i].position, p1 = v[i + 1].position, p2 = v[i + 2].position;
        const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p2.x - p0.x, e2y = p2.y - p0.y;
        const float det = e1x * e2y - e1y * e2x;
        // A triangle with practically no area has no usable gradient, and dividing by its
        // determinant would blow up.
        if (std::fabs(det) < 1e-6f) continue;
        const float du1 = v[i + 1].tex_coord.x - v[i].tex_coord.x, du2 = v[i + 2].tex_coord.x - v[i].tex_coord.x;
        // Solves the two edge equations for how u changes per screen pixel across and down.
        // Corners (0,0), (0,10), (10,10) with u 0, 1, 1 give 0 across and 0.1 down: the picture is
        // turned, so the corner is moved. An upright picture has the larger change across and is
        // left alone.
        const float dudx = (du1 * e2y - du2 * e1y) / det, dudy = (du2 * e1x - du1 * e2x) / det;
        if (std::fabs(dudy) > std::fabs(dudx)) v[i].position.x += 0.01f;
    }
}

void DrawListPainter::PaintText(const DrawCommand& c, PaintStats& stats) {
    const TextCache::Entry* e = text_.Get(c.text, static_cast<int>(std::lround(c.fontSize)), c.align, c.wrapWidth);
    if (!e) return;
    // The box corners may come in either order, so the edges are sorted before aligning.
    const float left = std::min(c.boxMin.x, c.boxMax.x), right = std::max(c.boxMin.x, c.boxMax.x);
    const float top = std::min(c.boxMin.y, c.boxMax.y), bottom = std::max(c.boxMin.y, c.boxMax.y);
    const float w = float(e->width), h = float(e->height);
    // Text wider than its box is not shrunk. Centred, it spills equally on both sides: a width of
    // 120 in a box from 100 to 200 starts at 90.
    float x = c.align == TextAlign::Left    ? left
              : c.align == TextAlign::Right ? right - w
                                            : (left + right - w) * 0.5f;
    float y = c.verticalCenter ? (top + bottom - h) * 0.5f : top;
    // Whole pixels keep the glyphs crisp: the texture is drawn at its own size.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_Rect src{0, 0, e->width, e->height};
    if (c.clipped) {
        // The part inside the clip, taken from the same part of the texture.
        const float x0 = std::max(dst.x, std::floor(c.clipMin.x)), x1 = std::min(dst.x + w, std::ceil(c.clipMax.x));
        const float y0 = std::max(dst.y, std::floor(c.clipMin.y)), y1 = std::min(dst.y + h, std::ceil(c.clipMax.y));
        if (x1 <= x0 || y1 <= y0) return;
        // The clip was widened to whole pixels, so the source offsets are exact and the text is
        // not rescaled. Text at x 90, 120 wide, clipped to 100.4 to 180.2 is drawn from 100 to
        // 181, taken from texture column 10 for 81 pixels.
        src = {int(x0 - dst.x), int(y0 - dst.y), int(x1 - x0), int(y1 - y0)};
        dst = {x0, y0, x1 - x0, y1 - y0};
    }
    // The colour is not part of the cache request, so one texture can serve texts of different
    // colours and is tinted afresh before each copy.
    SDL_SetTextureColorMod(e->texture, ToByte(c.color.r), ToByte(c.color.g), ToByte(c.color.b));
    SDL_SetTextureAlphaMod(e->texture, ToByte(c.color.a));
    SDL_RenderCopyF(renderer_, e->texture, &src, &dst);
    ++stats.textCalls;
}

}  // namespace af
