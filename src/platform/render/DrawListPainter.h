#pragma once
// The SDL side of a DrawList: atlas pages as textures, and each command as one geometry call (or one
// text copy). The DrawList has already merged consecutive quads of one page and blend mode.
#include <atomic>
#include <future>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace af {

// Textures of the sprite library's pages, each made when something is first drawn from it. A page whose
// pixels can be read again (SpriteLibrary::CanReadPixelsAgain) gives its texture back once nothing has
// drawn from it for a while, and has it made again when it is next drawn: the menu's art is not held
// through a run, nor a boss's through the menu. On a software GL every texel lives in our memory.
class PageTextures {
public:
    // Frames a page may go undrawn before its texture is let go (when it can be made again).
    static constexpr int kIdleFrames = 180;

    explicit PageTextures(SDL_Renderer* renderer);
    ~PageTextures();
    PageTextures(const PageTextures&) = delete;
    PageTextures& operator=(const PageTextures&) = delete;

    // Once a frame before drawing: follows the library's pages (all of them dropped after it was cleared)
    // and lets go of the textures idle for too long.
    void Sync(SpriteLibrary& library);
    // Once a page is on the card, its pixels in the library are freed (a program with one renderer).
    bool releasePixelsAfterUpload = false;
    // The page's texture, made now if it is not there. Null for the white page (untextured geometry); the
    // missing-sprite checks for a page that is not there or cannot be made.
    SDL_Texture* Get(int page);
    // The pages these lists draw from that have no texture and must be read back (from the content pack,
    // say) are read on a worker meanwhile, so that making their textures later in the frame needs only
    // the upload. FinishReadingAhead, before the library may change again (the end of the frame), waits
    // for what a worker is still reading and drops what went unused.
    void ReadAhead(std::initializer_list<const DrawList*> lists);
    void FinishReadingAhead();
    // Textures held now, and made so far.
    int residentPages() const;
    int made() const { return made_; }

private:
    struct Slot {
        SDL_Texture* texture = nullptr;
        long long lastDrawn = 0;
        bool failed = false;  // said once; not tried again until the library changes
    };
    // A page's pixels read by whichever gets to them first: a pool worker, or the main thread when it
    // needs them before the pool has started (the pool may be busy with start-up loading).
    struct ReadingAhead {
        int page = 0;
        Bitmap pixels;
        bool ok = false;
        std::string error;
        std::atomic<bool> claimed{false};
    };
    struct PendingRead {
        std::shared_ptr<ReadingAhead> read;
        std::future<void> done;
    };
    SDL_Texture* Make(int page);
    // The page's pixels from a read ahead, when one was started; null when none was.
    const Bitmap* TakeReadAhead(int page, std::string& error);
    void Release();
    SDL_Renderer* renderer_;
    SpriteLibrary* library_ = nullptr;
    std::vector<Slot> slots_;
    Bitmap scratch_;  // pixels read back for an upload, freed right after
    std::vector<PendingRead> reads_;
    SDL_Texture* missing_ = nullptr;
    int revision_ = -1;
    int clears_ = -1;
    long long frame_ = 0;
    int made_ = 0;
};

struct PaintStats {
    int geometryCalls = 0;
    int textCalls = 0;
    int vertices = 0;
};

class DrawListPainter {
public:
    DrawListPainter(SDL_Renderer* renderer, PageTextures& pages, TextCache& text);
    ~DrawListPainter();
    void Paint(const DrawList& list, PaintStats& stats);

private:
    void PaintGeometry(const DrawList& list, const DrawCommand& command, PaintStats& stats);
    void PaintText(const DrawCommand& command, PaintStats& stats);
    void PaintSoftware(SDL_Texture* texture, SDL_Vertex* vertices, uint32_t count, PaintStats& stats);
    void BreakTurnedRectangles(SDL_Vertex* vertices, uint32_t count) const;
    SDL_Renderer* renderer_;
    bool software_ = false;
    PageTextures& pages_;
    TextCache& text_;
    std::vector<SDL_Vertex> scratch_;  // kept between frames, so a frame allocates nothing
};

}  // namespace af
