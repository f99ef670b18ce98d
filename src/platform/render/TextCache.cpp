#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Debug.h"

namespace af {
namespace {
constexpr const char* kFontFile = "DejaVuSans-Bold.ttf";
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

bool FileExists(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

std::string CacheKey(const std::string& text, int size, TextAlign align, int wrapWidth) {
    return std::to_string(size) + '|' + char('0' + int(align)) + '|' + std::to_string(wrapWidth) + '|' + text;
}
}  // namespace

std::string TextCache::FindFontPath() {
    if (char* base = SDL_GetBasePath()) {
        std::string nextToProgram = std::string(base) + kFontFile;
        SDL_free(base);
        if (FileExists(nextToProgram)) return nextToProgram;
    }
    std::string system = std::string(kSystemFontDir) + kFontFile;
    return FileExists(system) ? system : std::string();
}

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity, size_t byteBudget)
    : renderer_(renderer), capacity_(std::max<size_t>(capacity, 1)), byteBudget_(byteBudget), fontPath_(FindFontPath()) {
    if (TTF_Init() != 0)
        Debug::Log(std::string("Text: the font library did not start: ") + TTF_GetError());
    else
        ttfReady_ = true;
}

TextCache::~TextCache() {
    for (auto& [key, cached] : entries_) SDL_DestroyTexture(cached.entry.texture);
    for (auto& [size, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) {
        it->second.frame = frame_;
        return it->second.font;
    }
    while (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a.second.frame < b.second.frame; });
        if (oldest->second.frame == frame_) break;  // every one is this frame's
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    TTF_Font* font = nullptr;
    if (ttfReady_ && !fontPath_.empty()) font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font && !reportedNoFont_) {
        reportedNoFont_ = true;
        Debug::Log(fontPath_.empty() ? std::string("Text: ") + kFontFile +
                                           " was found neither next to the program nor in " + kSystemFontDir +
                                           "; text is not drawn"
                                     : "Text: could not open " + fontPath_ + ": " + TTF_GetError());
    }
    fonts_[pixelSize] = {font, frame_};
    return font;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, TextAlign align, int wrapWidth) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
    const std::string key = CacheKey(text, pixelSize, align, wrapWidth);
    if (auto it = entries_.find(key); it != entries_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second.age);
        it->second.frame = frame_;
        return &it->second.entry;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0 || text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!surface) return nullptr;  // e.g. only characters the font lacks
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry entry{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    recent_.push_front(key);
    auto [it, inserted] = entries_.emplace(key, Cached{entry, recent_.begin(), frame_});
    bytes_ += size_t(entry.width) * size_t(entry.height) * 4;
    Trim();
    return &it->second.entry;
}

void TextCache::Trim() {
    while (!recent_.empty() && (entries_.size() > capacity_ || bytes_ > byteBudget_)) {
        auto it = entries_.find(recent_.back());
        // The oldest is this frame's, so every entry is: a frame with that much text keeps it all.
        if (it != entries_.end() && it->second.frame == frame_) return;
        if (it != entries_.end()) {
            bytes_ -= size_t(it->second.entry.width) * size_t(it->second.entry.height) * 4;
            SDL_DestroyTexture(it->second.entry.texture);
            entries_.erase(it);
        }
        recent_.pop_back();
    }
}

}  // namespace af
