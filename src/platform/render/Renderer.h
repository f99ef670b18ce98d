#pragma once
// Draws the frame at the end of every engine step: the world (sprites by sorting order then creation,
// and particles) into a scene target at the quality preset's resolution, the post-processing from it
// (bloom, lens distortion, vignette, as the active volume and the preset allow), then the screen
// layers (widget canvases, advertisement cards) in screen pixels on top, then presents. A frame at
// full resolution with no effect but the vignette draws the world straight to the screen and darkens
// its rim there.
//
// Windowed, it owns the game window. Headless, it draws with SDL's software renderer into an
// off-screen surface of a fixed size: no display is needed, and screenshots work the same.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Bitmap.h"
#include "platform/render/DrawList.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Window.h"
#include "platform/render/WorldLayer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace af {

class DrawListPainter;
class PageTextures;
class PostProcessor;
class TextCache;

struct RendererOptions {
    bool headless = false;
    int width = 1280, height = 720;  // the window's size in points, or the off-screen size in pixels
    std::string title = "Astrofray";
    bool vsync = true;
    bool paceFrames = true;  // windowed: hold frames to the engine's target frame rate
    // Free the sprite library's page pixels once they are on the card: for the program's one renderer,
    // not for tests and tools that make several over the same library.
    bool releaseAtlasPixels = false;
};

// What the last frame drew, for tests and the benchmark.
struct FrameStats {
    int sprites = 0, particles = 0;
    int geometryCalls = 0, textCalls = 0, vertices = 0;
    int sceneWidth = 0, sceneHeight = 0;
    bool vignette = false, bloom = false, lensDistortion = false;
    // Render targets set on the way to the screen (each one makes the GL finish the one before).
    int targetSwitches = 0;
    // Cells of the screen the glow was drawn over, of how many (a software GL skips those it leaves black).
    int glowCellsDrawn = 0, glowCells = 0;
    // Atlas page textures held after the frame, and made since the renderer started.
    int pageTextures = 0, pageTexturesMade = 0;
};

class Renderer : public EngineSystem {
public:
    // Adds itself to the engine. Null on failure with the reason in `error` (no display, say); the
    // renderer then never half-exists.
    static std::unique_ptr<Renderer> Create(Engine& engine, const RendererOptions& options, std::string& error);
    // Create in two steps, for a program with work to do while the GL driver finishes loading: Open
    // adds itself to the engine and opens the window (the screen's size is known from then), without
    // anything to draw with; StartDrawing, before the first frame, makes the rest. Each null or false
    // with the reason in `error`.
    static std::unique_ptr<Renderer> Open(Engine& engine, const RendererOptions& options, std::string& error);
    bool StartDrawing(std::string& error);
    ~Renderer() override;  // leaves the engine: destroy the renderer before the engine

    void EndFrame(Engine& engine) override;
    // Draws and presents a frame of the engine's current state now.
    void RenderFrame();

    // The last presented frame: as RGBA pixels, or written as a PNG. False (logged) when it fails.
    Bitmap CaptureFrame();
    bool SaveScreenshot(const std::string& path);

    // The window's F11 behaviour; does nothing headless.
    void ToggleFullscreen();
    Window* window() const { return window_.get(); }
    bool headless() const { return !window_; }
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    const FrameStats& lastFrame() const { return stats_; }
    // Frames not drawn because the window was minimised or hidden.
    int hiddenFrames() const { return hiddenFrames_; }
    const char* driverName() const;
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    explicit Renderer(Engine& engine);
    bool OpenOutput(const RendererOptions& options, std::string& error);
    void SyncOutputSize();
    bool FitsTextureLimit(std::string& error) const;
    void BuildWorld(int w, int h);
    void PaintWorld();  // clears the current target to the background and draws the world layer
    void Composite();
    SDL_Texture* SceneTarget(int w, int h);

    Engine& engine_;
    RendererOptions options_;
    std::unique_ptr<Window> window_;
    SDL_Surface* surface_ = nullptr;  // headless output
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<PageTextures> pages_;
    std::unique_ptr<DrawListPainter> painter_;
    std::unique_ptr<PostProcessor> post_;
    SDL_Texture* scene_ = nullptr;
    int sceneW_ = 0, sceneH_ = 0;
    int outputW_ = 0, outputH_ = 0;
    WorldLayer worldLayer_;
    DrawList worldList_, screenList_;
    FrameStats stats_;
    VignetteSettings vignette_;
    Color background_;
    float lensIntensity_ = 0;
    bool direct_ = false;  // this frame drew the world straight to the output (with at most a vignette)
    bool framePresented_ = false;
    int hiddenFrames_ = 0;
    int framesSinceReturn_ = 0;  // frames since the freed memory was last handed back
    static constexpr int kFramesBetweenReturns = 60;
    // The pace of a hidden window's frames when the engine sets no frame rate of its own.
    static constexpr int kHiddenFrameRate = 60;
};

}  // namespace af
