#pragma once
// The SDL side of a DrawList: atlas pages as textures, and each command as one geometry call (or one
// text copy). The DrawList has already merged consecutive quads of one page and blend mode.
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace af {

// Textures of the sprite library's pages, uploaded once and again when the library's revision moves.
class PageTextures {
public:
    explicit PageTextures(SDL_Renderer* renderer);
    ~PageTextures();
    PageTextures(const PageTextures&) = delete;
    PageTextures& operator=(const PageTextures&) = delete;

    // Uploads the pages added since the last call (all of them again after the library was cleared).
    void Sync(SpriteLibrary& library);
    // Once a page is on the card, its pixels in the library are freed (a program with one renderer).
    bool releasePixelsAfterUpload = false;
    // Null for the white page (untextured geometry); the missing-sprite checks for a page that is not there.
    SDL_Texture* Get(int page) const;
    size_t uploadedPages() const { return pages_.size(); }
    int uploads() const { return uploads_; }

private:
    void Release();
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> pages_;
    SDL_Texture* missing_ = nullptr;
    int revision_ = -1;
    int clears_ = -1;
    int uploads_ = 0;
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
