#pragma once
// Text drawn with SDL2_ttf from the bundled bold font, one texture per distinct (text, size, alignment).
// Textures are rendered white and tinted when drawn, so a label fading out or changing colour reuses
// its texture instead of making one a frame. The least recently used textures go past the cap on their
// number or on their pixels: a score that counts up makes a new texture every frame, and a few hundred
// of them held on a software GL were over 15 MiB (llvmpipe holds a small texture at about twice its
// texels). A font is open per pixel size, and a label that grows and shrinks passes through many: the
// least recently used sizes are closed past a few. What the frame being drawn uses is never let go.
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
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

    // `byteBudget` counts four bytes a texel.
    TextCache(SDL_Renderer* renderer, size_t capacity = 256, size_t byteBudget = kDefaultByteBudget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when no font could be loaded (reported once). A wrap width above 0 breaks
    // lines between words to fit it (pixels); line breaks in the text always break.
    const Entry* Get(const std::string& text, int pixelSize, TextAlign align, int wrapWidth = 0);
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    size_t openFonts() const { return fonts_.size(); }
    // The renderer starts each frame with this: entries asked for since are the frame's own.
    void NextFrame() { ++frame_; }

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
    TTF_Font* Font(int pixelSize);
    // Lets go of the least recently used entries until the caps hold or only this frame's are left.
    void Trim();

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
};

}  // namespace af
