#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/render/GlDriverPreload.h"
#include "platform/render/SoftwareRasterizer.h"

namespace af {
namespace {
SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync, bool& gotVsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Debug::Log(std::string("Window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    gotVsync = false;
    if (r) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) gotVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return r;
}

// What the renderer's OpenGL context says it draws with; empty for renderers that are not OpenGL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

namespace {
// What Prepare began, for Open to finish.
struct Prepared {
    bool done = false;
    bool events = false;  // a hold on SDL's events, given back once video holds them
    std::unique_ptr<SoftwareRasterThreadScope> rasterThreads;
};
Prepared& Early() {
    static Prepared prepared;
    return prepared;
}
}  // namespace

void Window::Prepare() {
#if !defined(__EMSCRIPTEN__)
    Prepared& p = Early();
    if (p.done) return;
    p.done = true;
    // The software rasteriser's thread count is read when its driver starts, while the renderer is
    // made; it goes into the environment now, before the program has other threads: a variable added
    // while another thread reads the environment can crash that thread.
    p.rasterThreads = std::make_unique<SoftwareRasterThreadScope>();
    // SDL's first start of any part connects to the desktop's session bus. Where there is none (a bare X
    // server), the bus library forks to look for a way to start one: a fork copies the page tables of
    // the whole process and makes the next write to each page fault, so it costs least now, while the
    // program is small and alone.
    p.events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
#endif
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> w = OpenWithoutRenderer(options, error);
    return w && w->StartRenderer(error) ? std::move(w) : nullptr;
}

std::unique_ptr<Window> Window::OpenWithoutRenderer(const WindowOptions& options, std::string& error) {
    Prepared& early = Early();
    std::unique_ptr<Window> w(new Window());
    // The thread count stays in the environment until the renderer is made (Prepare's, or put in now).
    w->rasterThreads_ = std::move(early.rasterThreads);
    if (!w->rasterThreads_) w->rasterThreads_ = std::make_unique<SoftwareRasterThreadScope>();
    const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (early.events) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);  // video holds them now, for as long as the window lives
        early.events = false;
    }
    if (!videoStarted) {
        error = std::string("could not start video: ") + SDL_GetError();
        return nullptr;
    }
    w->videoStarted_ = true;
    // With no display SDL quietly falls back to a driver that draws nowhere; only take one of those
    // when it was asked for by name (tests ask for "dummy").
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    for (const char* nowhere : {"offscreen", "dummy"})
        if (driver && SDL_strcmp(driver, nowhere) == 0 && !(asked && SDL_strcasecmp(asked, nowhere) == 0)) {
            error = "no display was found (SDL could only start its \"" + std::string(driver) + "\" video driver)";
            return nullptr;
        }
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 64), std::max(options.height, 64),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->askedVsync_ = options.vsync;
    return w;
}

bool Window::StartRenderer(std::string& error) {
    if (renderer_) return true;
    // The driver loaded ahead (when Prepare started that) is in memory before the renderer looks for it.
    FinishGlDriverPreload();
    renderer_ = CreateRenderer(window_, askedVsync_, vsync_);
    if (!renderer_) {
        error = std::string("could not create a renderer for the window: ") + SDL_GetError();
        return false;
    }
    glRenderer_ = GlRendererName(renderer_);
    softwareRasterizer_ = IsSoftwareRasterizer(glRenderer_);
    if (softwareRasterizer_)
        Debug::Log("Window: drawing with software OpenGL (" + glRenderer_ + ")" +
                   (rasterThreads_->limit() ? " on " + std::to_string(*rasterThreads_->limit()) + " threads" : ""));
    // The driver has read it: the programs we start do not inherit it.
    rasterThreads_.reset();
    return true;
}

Window::Window() = default;

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SizeInPixels(int& w, int& h) const {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window_, &w, &h);
#else
    SDL_GetWindowSize(window_, &w, &h);
#endif
}

void Window::ToggleFullscreen() { SetFullscreen(!isFullscreen()); }

void Window::SetFullscreen(bool goFull) {
    if (goFull == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, goFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Debug::Log(std::string("Window: could not change full screen: ") + SDL_GetError());
}

bool Window::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

Vector2 Window::PixelsPerPoint() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return {1, 1};
    return {float(pw) / float(ww), float(ph) / float(wh)};
}

bool Window::isHidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::PaceFrame(int targetFps, bool evenWithVsync) {
#if defined(__EMSCRIPTEN__)
    return;  // the page's animation frames pace the browser build; waiting here would stall the page
#endif
    if (targetFps <= 0) return;
    // Vsync already holds frames to the display; a second clock on top would beat against it.
    SDL_DisplayMode mode;
    if (vsync_ && !evenWithVsync && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 &&
        mode.refresh_rate <= targetFps + 1)
        return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(targetFps);
    uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrame_ == 0 || now > nextFrame_ + period) nextFrame_ = now;  // first frame, or fell behind
    if (now < nextFrame_) {
        // Sleep most of the wait (the scheduler is coarse), then spin the last millisecond.
        const uint64_t waitMs = (nextFrame_ - now) * 1000 / freq;
        if (waitMs > 1) SDL_Delay(static_cast<Uint32>(waitMs - 1));
        while (SDL_GetPerformanceCounter() < nextFrame_) {
        }
    }
    nextFrame_ += period;
}

}  // namespace af
