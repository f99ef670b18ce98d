#pragma once
// The game's window: resizable, high-DPI aware (drawing happens at the output's pixel size, which on a
// high-DPI screen is larger than the window's size in points), full screen on request, with its
// renderer. Frame pacing sleeps to the target frame rate when vsync does not already hold the frame.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/Vector.h"

struct SDL_Window;
struct SDL_Renderer;

namespace af {

class SoftwareRasterThreadScope;

struct WindowOptions {
    std::string title = "Astrofray";
    int width = 1280, height = 720;  // in points
    bool vsync = true;
};

class Window {
public:
    // Optional, first thing in a windowed run, before the program starts any thread: does what opening
    // the window needs and costs least (or is only safe) while the program is small and alone: the
    // software rasteriser's thread count put in the environment, SDL's events started. Open finishes
    // it. Does nothing in the browser.
    static void Prepare();
    // Null on failure, with the reason in `error` (no display, no usable renderer).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // Open in two steps, for a program with work to do between them: the window alone (the display
    // reached, the window shown), then its renderer (where the GL driver is started, the longest part,
    // waiting for the driver loaded ahead if it is still loading). Each null or false with the reason.
    static std::unique_ptr<Window> OpenWithoutRenderer(const WindowOptions& options, std::string& error);
    bool StartRenderer(std::string& error);
    ~Window();  // ends SDL video when it started it
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

    // Between a window and desktop-sized full screen (the F11 key).
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool isFullscreen() const;
    bool hasVsync() const { return vsync_; }
    // The OpenGL renderer string (GL_RENDERER), empty when the window does not draw with OpenGL; and
    // whether it names a software rasteriser, where every full-screen pass costs CPU time.
    const std::string& glRenderer() const { return glRenderer_; }
    bool softwareRasterizer() const { return softwareRasterizer_; }
    // The drawing area's size in pixels (on a high-DPI screen larger than the window's size in points),
    // known before the renderer is.
    void SizeInPixels(int& w, int& h) const;
    // Output pixels per window point: pointer positions arrive in points and are multiplied by this.
    Vector2 PixelsPerPoint() const;

    // Minimised or hidden: nothing drawn into it can be seen.
    bool isHidden() const;

    // Waits out the rest of the frame so frames start 1/targetFps apart. A frame that ran late moves
    // the schedule instead of rushing the next ones to catch up. Vsync, when it holds frames to the
    // display, is left to do it; `evenWithVsync` paces anyway (a hidden window presents nothing to wait on).
    void PaceFrame(int targetFps, bool evenWithVsync = false);

private:
    Window();
    SDL_Window* window_ = nullptr;
    // The software rasteriser's thread count, in the environment until the renderer is made.
    std::unique_ptr<SoftwareRasterThreadScope> rasterThreads_;
    SDL_Renderer* renderer_ = nullptr;
    bool askedVsync_ = true;
    bool vsync_ = false;
    bool videoStarted_ = false;
    bool softwareRasterizer_ = false;
    std::string glRenderer_;
    uint64_t nextFrame_ = 0;
};

}  // namespace af
