#pragma once
// Text drawn with SDL2_ttf from the bundled bold font, one texture per distinct (text, size, alignment).
// Textures are rendered white and tinted when drawn, so a label fading out or changing colour reuses
// its texture instead of making one a frame. The least recently used textures go past the cap on their
// number or on their pixels: a score that counts up makes a new texture every frame, and a few hundred
// of them held on a software GL were over 15 MiB (llvmpipe holds a small texture at about twice its
// texels). A font is open per pixel size, and a label that grows and shrinks passes through many: the
// least recently used sizes are closed past a few. What the frame being drawn uses is never let go.
// A text or a font size no frame has asked for in a while is let go as well, so the menu's labels and
// their fonts are not held through a run: rendered again, a label comes out the same.
//
// A frame's new texts can be rendered ahead on a worker (Prefetch) while the frame's world is drawn: the
// font rasteriser is the main thread's largest cost in a frame full of new labels, such as the first.
#include <future>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace af {

class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    static constexpr size_t kDefaultByteBudget = size_t(2) << 20;
    static constexpr size_t kMaxOpenFonts = 12;
    // Frames a text or a font size may go unasked before it is let go.
    static constexpr unsigned long long kIdleFrames = 180;

    // `byteBudget` counts four bytes a texel.
    TextCache(SDL_Renderer* renderer, size_t capacity = 256, size_t byteBudget = kDefaultByteBudget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when no font could be loaded (reported once). A wrap width above 0 breaks
    // lines between words to fit it (pixels); line breaks in the text always break.
    const Entry* Get(const std::string& text, int pixelSize, TextAlign align, int wrapWidth = 0);
    // Starts rendering, on the shared worker pool, the texts of the lists not held yet, as Get would for
    // their text commands; Get then finds them ready (or waits for them). Does nothing in the browser build.
    void Prefetch(std::initializer_list<const DrawList*> lists);
    // Turns what a prefetch rendered into textures now, waiting for it if it is still running.
    void CollectPrefetched();
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Fonts open now (the prefetch's too, once collected).
    size_t openFonts() const { return fonts_.size(); }
    // The renderer starts each frame with this: entries asked for since are the frame's own. Lets go of
    // the texts and fonts idle for longer than kIdleFrames.
    void NextFrame();

    // The font file: next to the program, else the system's copy; empty when neither exists.
    static std::string FindFontPath();

private:
    struct Cached {
        Entry entry;
        std::list<std::string>::iterator age;
        unsigned long long frame = 0;  // the last frame that asked for it
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        unsigned long long frame = 0;
    };
    struct Request {
        std::string key, text;
        int pixelSize = 0, wrapWidth = 0;
        TextAlign align = TextAlign::Center;
    };
    struct Prefetched;
    static Request MakeRequest(const std::string& text, int pixelSize, TextAlign align, int wrapWidth);
    // The font of a size, opened if need be (`frame` marks it used); null with the reason in `failure`.
    // Touches only the fonts, so a prefetch may call it on its worker while the main thread draws.
    TTF_Font* Font(int pixelSize, unsigned long long frame, std::string& failure);
    // White text on a transparent surface; null when nothing can be drawn (no font, no glyph).
    SDL_Surface* Render(const Request& request, unsigned long long frame, std::string& failure);
    void ReportNoFont(const std::string& failure);
    const Entry* Store(const std::string& key, SDL_Surface* surface);
    // Lets go of the least recently used entries until the caps hold or only this frame's are left.
    void Trim();
    // Destroys an entry's texture and takes it out of the cache.
    void Forget(std::unordered_map<std::string, Cached>::iterator it);

    SDL_Renderer* renderer_;
    size_t capacity_;
    size_t byteBudget_;
    size_t bytes_ = 0;
    unsigned long long frame_ = 0;
    std::string fontPath_;
    bool ttfReady_ = false;
    bool reportedNoFont_ = false;
    std::map<int, OpenFont> fonts_;
    std::unordered_map<std::string, Cached> entries_;
    std::list<std::string> recent_;  // most recent first
    // The prefetch in flight: while it runs, the fonts are its own, so the main thread collects it before
    // it renders anything itself.
    std::shared_ptr<Prefetched> prefetch_;
    std::future<void> prefetchJob_;
};

}  // namespace af
