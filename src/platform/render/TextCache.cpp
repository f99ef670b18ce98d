/*
 * Turns strings into SDL textures and keeps them for reuse. Get looks a request up by key, then
 * collects any prefetch in flight, and only then renders: Font supplies the size, Render makes a
 * surface, Store uploads it and Trim applies the caps. Prefetch moves the Render step to a pool
 * worker, whose surfaces come back through a shared batch and become textures in
 * CollectPrefetched. The batch's claimed flag settles who renders it, and frame_ marks what the
 * current frame uses and so must not be evicted.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/WorkerPool.h"

namespace af {
namespace {
constexpr const char* kFontFile = "DejaVuSans-Bold.ttf";
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// Existence means that the file opens for reading, so an unreadable font counts as missing and
// FindFontPath moves on.
bool FileExists(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The text goes last, after fields that are digits, so a '|' inside it cannot blur two keys. Size
// 24, an alignment of value 1, no wrapping and "Go" give "24|1|0|Go".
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

// Texts asked for in one frame, rendered by whichever gets to them first: a pool worker, or the main
// thread when it needs them before the pool has started (the pool may be busy with start-up loading).
struct TextCache::Prefetched {
    std::vector<Request> requests;
    std::vector<SDL_Surface*> surfaces;  // one per request, null where nothing could be drawn
    std::string failure;
    unsigned long long frame = 0;
    // exchange(true) returns the old value, so exactly one caller sees false and owns the
    // rendering.
    std::atomic<bool> claimed{false};
};

TextCache::~TextCache() {
    // Taking the claim here stops a task that has not started: it sees true and returns before it
    // uses this object.
    if (prefetch_ && prefetch_->claimed.exchange(true)) {
        prefetchJob_.wait();  // its worker is using the fonts
        for (SDL_Surface* surface : prefetch_->surfaces) SDL_FreeSurface(surface);
    }
    for (auto& [key, cached] : entries_) SDL_DestroyTexture(cached.entry.texture);
    for (auto& [size, open] : fonts_)
        if (open.font) TTF_CloseFont(open.font);
    if (ttfReady_) TTF_Quit();
}

// Values are clamped before the key is built, so requests that render alike share an entry: sizes
// 1 and 4 both become 4. Get and Prefetch both come through here, which is what makes their keys
// match.
TextCache::Request TextCache::MakeRequest(const std::string& text, int pixelSize, TextAlign align, int wrapWidth) {
    Request r;
    r.pixelSize = std::clamp(pixelSize, 4, 400);
    r.wrapWidth = std::max(wrapWidth, 0);
    r.align = align;
    r.text = text;
    r.key = CacheKey(text, r.pixelSize, align, r.wrapWidth);
    return r;
}

TTF_Font* TextCache::Font(int pixelSize, unsigned long long frame, std::string& failure) {
    auto it = fonts_.find(pixelSize);
    // A size that failed to open is held as well, with a null font, so the file is not tried again
    // on every call; failure is filled only by the attempt itself.
    if (it != fonts_.end()) {
        it->second.frame = frame;
        return it->second.font;
    }
    // The limit gives way to the current frame: if it uses 13 sizes, the loop stops and the
    // thirteenth is opened too.
    while (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const auto& a, const auto& b) { return a.second.frame < b.second.frame; });
        if (oldest->second.frame == frame) break;  // every one is this frame's
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    TTF_Font* font = nullptr;
    if (ttfReady_ && !fontPath_.empty()) font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font)
        failure = fontPath_.empty() ? std::string("Text: ") + kFontFile + " was found neither next to the program nor in " +
                                          kSystemFontDir + "; text is not drawn"
                                    : "Text: could not open " + fontPath_ + ": " + TTF_GetError();
    fonts_[pixelSize] = {font, frame};
    return font;
}

void TextCache::ReportNoFont(const std::string& failure) {
    if (failure.empty() || reportedNoFont_) return;
    reportedNoFont_ = true;
    Debug::Log(failure);
}

SDL_Surface* TextCache::Render(const Request& r, unsigned long long frame, std::string& failure) {
    TTF_Font* font = Font(r.pixelSize, frame, failure);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // The unwrapped call draws a single line, so text with line breaks takes the wrapped one even
    // at width 0, where only the breaks split it. Alignment is state of the font, shared by all
    // requests of that size, so it is set before each wrapped render.
    if (r.wrapWidth > 0 || r.text.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, r.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : r.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
        return TTF_RenderUTF8_Blended_Wrapped(font, r.text.c_str(), white, Uint32(r.wrapWidth));
    }
    return TTF_RenderUTF8_Blended(font, r.text.c_str(), white);  // null for only characters the font lacks
}

// Takes ownership of the surface and frees it whether or not a texture comes out, after reading
// its size. The key must not be in the cache yet; both callers look first.
const TextCache::Entry* TextCache::Store(const std::string& key, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry entry{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // The list node goes in first because the entry keeps its iterator. List iterators survive a
    // splice, so Get can move a key to the front without searching for it.
    recent_.push_front(key);
    auto [it, inserted] = entries_.emplace(key, Cached{entry, recent_.begin(), frame_});
    bytes_ += size_t(entry.width) * size_t(entry.height) * 4;
    return &it->second.entry;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, TextAlign align, int wrapWidth) {
    if (text.empty()) return nullptr;
    const Request request = MakeRequest(text, pixelSize, align, wrapWidth);
    auto it = entries_.find(request.key);
    // A hit never waits for the worker. A miss collects the batch even when this text is not in
    // it, because the render below needs the fonts.
    if (it == entries_.end() && prefetch_) {
        CollectPrefetched();
        it = entries_.find(request.key);
    }
    if (it != entries_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second.age);
        it->second.frame = frame_;
        return &it->second.entry;
    }
    std::string failure;
    SDL_Surface* surface = Render(request, frame_, failure);
    ReportNoFont(failure);
    // Nothing is stored for a text that could not be drawn, so the next Get tries it again.
    if (!surface) return nullptr;
    const Entry* entry = Store(request.key, surface);
    // The new entry carries frame_, so Trim cannot take it and the pointer is still good. In a
    // later frame it may be destroyed, so ask again each frame.
    if (entry) Trim();
    return entry;
}

void TextCache::Prefetch(std::initializer_list<const DrawList*> lists) {
#if defined(__EMSCRIPTEN__)
    (void)lists;  // one thread: a text is rendered when it is drawn
#else
    // prefetch_ and prefetchJob_ hold one batch, so an earlier one is finished before the next is
    // built.
    CollectPrefetched();
    auto batch = std::make_shared<Prefetched>();
    for (const DrawList* list : lists)
        for (const DrawCommand& c : list->commands()) {
            if (c.kind != DrawCommand::Kind::Text || c.text.empty()) continue;
            // The size as the painter asks for it.
            Request r = MakeRequest(c.text, static_cast<int>(std::lround(c.fontSize)), c.align, c.wrapWidth);
            if (entries_.count(r.key)) continue;
            const bool twice = std::any_of(batch->requests.begin(), batch->requests.end(),
                                           [&](const Request& q) { return q.key == r.key; });
            if (!twice) batch->requests.push_back(std::move(r));
        }
    if (batch->requests.empty()) return;
    batch->frame = frame_;
    batch->surfaces.assign(batch->requests.size(), nullptr);
    prefetch_ = batch;
    // The task shares ownership of the batch, so even if it runs after the batch was collected it
    // still has a flag to test. It makes surfaces only and leaves entries_ and recent_ alone.
    prefetchJob_ = WorkerPool::Shared().Submit([this, batch] {
        if (batch->claimed.exchange(true)) return;
        for (size_t i = 0; i < batch->requests.size(); ++i)
            batch->surfaces[i] = Render(batch->requests[i], batch->frame, batch->failure);
    });
#endif
}

void TextCache::CollectPrefetched() {
    if (!prefetch_) return;
    std::shared_ptr<Prefetched> batch = std::move(prefetch_);
    prefetch_.reset();
    if (!batch->claimed.exchange(true)) {
        // Not started yet: rendered here, as Get would have, rather than waiting behind the pool's queue.
        // The task, when the pool reaches it, finds the batch taken and touches nothing else.
        for (size_t i = 0; i < batch->requests.size(); ++i)
            batch->surfaces[i] = Render(batch->requests[i], frame_, batch->failure);
    } else {
        // Once the wait returns, the worker's surfaces and failure text can be read here and the
        // fonts are free again.
        prefetchJob_.wait();
    }
    prefetchJob_ = {};
    ReportNoFont(batch->failure);
    for (size_t i = 0; i < batch->requests.size(); ++i) {
        SDL_Surface* surface = batch->surfaces[i];
        if (!surface) continue;
        // Each surface is freed on one of two ways out of this loop: here, or inside Store.
        if (entries_.count(batch->requests[i].key)) {
            SDL_FreeSurface(surface);
            continue;
        }
        Store(batch->requests[i].key, surface);
    }
    Trim();
}

void TextCache::Forget(std::unordered_map<std::string, Cached>::iterator it) {
    bytes_ -= size_t(it->second.entry.width) * size_t(it->second.entry.height) * 4;
    SDL_DestroyTexture(it->second.entry.texture);
    // The list node goes before the entry, since the entry holds the iterator to it.
    recent_.erase(it->second.age);
    entries_.erase(it);
}

void TextCache::Trim() {
    while (!recent_.empty() && (entries_.size() > capacity_ || bytes_ > byteBudget_)) {
        auto it = entries_.find(recent_.back());
        // The oldest is this frame's, so every entry is: a frame with that much text keeps it all.
        if (it == entries_.end()) {
            recent_.pop_back();
            continue;
        }
        if (it->second.frame == frame_) return;
        Forget(it);
    }
}

void TextCache::NextFrame() {
    ++frame_;
    // Oldest last: only the entries that go are looked at.
    while (!recent_.empty()) {
        auto it = entries_.find(recent_.back());
        if (it == entries_.end()) {
            recent_.pop_back();
            continue;
        }
        // Each use moves a key to the front, so the list is ordered by frame and the first entry
        // young enough ends the walk. Last used in frame 10, an entry stays through 190 and goes
        // at 191. Adding avoids the unsigned wrap that frame_ - kIdleFrames would give in early
        // frames.
        if (it->second.frame + kIdleFrames >= frame_) break;
        Forget(it);
    }
    // While a prefetch runs the fonts are its worker's; they are looked at again the frame after.
    if (prefetch_) return;
    // This map is ordered by size, not by age, so each font has to be checked.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.frame + kIdleFrames >= frame_) {
            ++it;
            continue;
        }
        if (it->second.font) TTF_CloseFont(it->second.font);
        it = fonts_.erase(it);
    }
}

}  // namespace af
