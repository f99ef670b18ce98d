#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawListPainter.h"
#include "platform/render/FreedMemory.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/PngWriter.h"
#include "platform/render/PostProcessor.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextCache.h"

namespace af {
namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

template <class T>
T* FirstActive(RenderList<T>* list) {
    if (!list) return nullptr;
    for (T* item : list->items())
        if (item->isActiveAndEnabled()) return item;
    return nullptr;
}
}  // namespace

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, const RendererOptions& options, std::string& error) {
    std::unique_ptr<Renderer> r = Open(engine, options, error);
    return r && r->StartDrawing(error) ? std::move(r) : nullptr;
}

std::unique_ptr<Renderer> Renderer::Open(Engine& engine, const RendererOptions& options, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer(engine));
    if (!r->OpenOutput(options, error)) return nullptr;
    engine.AddSystem(r.get());
    return r;
}

bool Renderer::OpenOutput(const RendererOptions& options, std::string& error) {
    options_ = options;
    if (options.headless) {
        const int w = std::max(options.width, 16), h = std::max(options.height, 16);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            error = std::string("could not start off-screen drawing: ") + SDL_GetError();
            return false;
        }
        SyncOutputSize();
        return true;
    }
    window_ = Window::OpenWithoutRenderer({options.title, options.width, options.height, options.vsync}, error);
    if (!window_) return false;
    // What is built before drawing starts (a scene's layout) sees the size the first frame will have.
    int w = 0, h = 0;
    window_->SizeInPixels(w, h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
    return true;
}

bool Renderer::StartDrawing(std::string& error) {
    if (painter_) return true;
    if (window_) {
        if (!window_->StartRenderer(error)) return false;
        renderer_ = window_->sdlRenderer();
    }
    if (!SDL_RenderTargetSupported(renderer_)) {
        error = std::string("the renderer \"") + driverName() + "\" cannot draw into textures";
        return false;
    }
    text_ = std::make_unique<TextCache>(renderer_);
    pages_ = std::make_unique<PageTextures>(renderer_);
    pages_->releasePixelsAfterUpload = options_.releaseAtlasPixels;
    painter_ = std::make_unique<DrawListPainter>(renderer_, *pages_, *text_);
    post_ = std::make_unique<PostProcessor>(renderer_, window_ && window_->softwareRasterizer());
    SyncOutputSize();
    return FitsTextureLimit(error);
}

// The scene is drawn into a texture of the output's size: a GPU renderer says how large one may be.
bool Renderer::FitsTextureLimit(std::string& error) const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return true;
    const bool wide = info.max_texture_width > 0 && outputW_ > info.max_texture_width;
    const bool tall = info.max_texture_height > 0 && outputH_ > info.max_texture_height;
    if (!wide && !tall) return true;
    error = "the size " + std::to_string(outputW_) + "x" + std::to_string(outputH_) + " is larger than the renderer \"" +
            driverName() + "\" can draw (at most " + std::to_string(info.max_texture_width) + "x" +
            std::to_string(info.max_texture_height) + ")";
    return false;
}

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
    engine_.RemoveSystem(this);
    // Textures go before the SDL renderer that made them.
    if (scene_) SDL_DestroyTexture(scene_);
    post_.reset();
    painter_.reset();
    pages_.reset();
    text_.reset();
    if (surface_) {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    window_.reset();
}

const char* Renderer::driverName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
    return "unknown";
}

void Renderer::ToggleFullscreen() {
    if (window_) window_->ToggleFullscreen();
}

void Renderer::EndFrame(Engine&) {
    // A minimised window shows nothing: the frame is not drawn, and its time is slept, since a present
    // no longer holds the loop to the display and it would spin. Input is still read every frame, so
    // restoring the window is seen at once.
    if (window_ && window_->isHidden()) {
        ++hiddenFrames_;
        window_->PaceFrame(engine_.time.targetFrameRate > 0 ? engine_.time.targetFrameRate : kHiddenFrameRate,
                           /*evenWithVsync=*/true);
        return;
    }
    RenderFrame();
}

void Renderer::SyncOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = surface_ ? surface_->w : options_.width;
        h = surface_ ? surface_->h : options_.height;
    }
    outputW_ = w;
    outputH_ = h;
    Screen::SetSize(w, h);
}

SDL_Texture* Renderer::SceneTarget(int w, int h) {
    if (scene_ && sceneW_ == w && sceneH_ == h) return scene_;
    if (scene_) SDL_DestroyTexture(scene_);
    scene_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scene_) Debug::Log(std::string("Renderer: could not make the scene target: ") + SDL_GetError());
    else SDL_SetTextureScaleMode(scene_, SDL_ScaleModeLinear);
    sceneW_ = w;
    sceneH_ = h;
    return scene_;
}

void Renderer::BuildWorld(int w, int h) {
    RenderWorld* world = RenderWorld::Find(engine_);
    Camera* camera = FirstActive(world ? &world->cameras : nullptr);
    background_ = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    worldList_.Clear();
    if (!camera) return;
    worldLayer_.Build(*world, *camera, float(w), float(h), worldList_);
    stats_.sprites = worldLayer_.drawnSprites();
    stats_.particles = worldLayer_.drawnParticles();
}

void Renderer::PaintWorld() {
    SDL_SetRenderDrawColor(renderer_, ToByte(background_.r), ToByte(background_.g), ToByte(background_.b), 255);
    SDL_RenderClear(renderer_);
    PaintStats paint;
    painter_->Paint(worldList_, paint);
    stats_.geometryCalls += paint.geometryCalls;
    stats_.vertices += paint.vertices;
}

void Renderer::RenderFrame() {
    if (!painter_) return;  // opened, not drawing yet
    SyncOutputSize();
    pages_->Sync(SpriteLibrary::Get());
    text_->NextFrame();
    stats_ = {};
    const QualityPreset& quality = QualitySettings::Current();
    RenderWorld* world = RenderWorld::Find(engine_);
    PostProcessVolume* volume = quality.postProcessing ? FirstActive(world ? &world->volumes : nullptr) : nullptr;
    stats_.vignette = volume && volume->vignette.enabled && volume->vignette.intensity > 0;
    stats_.bloom = volume && quality.bloom && volume->bloom.enabled && volume->bloom.intensity > 0;
    stats_.lensDistortion = volume && quality.bloom && volume->lensDistortion.enabled &&
                            volume->lensDistortion.intensity != 0;
    vignette_ = stats_.vignette ? volume->vignette : VignetteSettings{false, 0, {0, 0, 0, 1}};
    lensIntensity_ = stats_.lensDistortion ? volume->lensDistortion.intensity : 0;

    const int w = std::max(1, static_cast<int>(std::lround(outputW_ * quality.renderScale)));
    const int h = std::max(1, static_cast<int>(std::lround(outputH_ * quality.renderScale)));
    // Unless the picture is bent, glows or is scaled, the world goes straight to the screen and a
    // vignette darkens it there: no scene target to switch to, and no full-screen copy.
    direct_ = !stats_.bloom && !stats_.lensDistortion && w == outputW_ && h == outputH_ &&
              (!stats_.vignette || post_->canDarkenInPlace());
    stats_.sceneWidth = w;
    stats_.sceneHeight = h;
    BuildWorld(w, h);
    screenList_.Clear();
    for (ScreenLayerSource* source : ScreenLayers::Sorted()) source->BuildScreenLayer(screenList_);
    // The first frame's labels are all new (the menu's take 5 ms to render): they are rendered on a worker
    // while the world and its glow are drawn here. Later frames bring a few at most, and rendering those
    // on the workers spread the fonts' memory over their heaps (5 MiB more within a minute of play).
    if (!framePresented_) text_->Prefetch({&worldList_, &screenList_});
    // Pages these lists draw from and that must be read back first (the menu's boss icon's, a galaxy
    // map's) are read on a worker while the world is drawn; whatever is still being read is waited for
    // before the frame ends, however it ends, since the library may change between frames.
    pages_->ReadAhead({&worldList_, &screenList_});
    struct ReadsFinished {
        PageTextures& pages;
        ~ReadsFinished() { pages.FinishReadingAhead(); }
    } readsFinished{*pages_};
    if (direct_ && scene_) {
        // Its memory is better spent elsewhere until a preset with effects wants it again.
        SDL_DestroyTexture(scene_);
        scene_ = nullptr;
        sceneW_ = sceneH_ = 0;
    }
    if (!direct_) {
        if (!SceneTarget(w, h)) return;
        SDL_SetRenderTarget(renderer_, scene_);
        PaintWorld();
        if (stats_.bloom) post_->Bloom(scene_, w, h, volume->bloom);
        stats_.targetSwitches = 2 + post_->TakeTargetSwitches();  // the scene, then back to the screen
    }

    SDL_SetRenderTarget(renderer_, nullptr);
    Composite();
    stats_.glowCellsDrawn = post_->glowCellsDrawn();
    stats_.glowCells = post_->glowCells();
    stats_.pageTextures = pages_->residentPages();
    stats_.pageTexturesMade = pages_->made();
    SDL_RenderPresent(renderer_);
    // What the GL freed after the frame and the textures let go leave free pages inside the heap, which
    // the allocator would keep for later; about once a second they go back to the system.
    if (++framesSinceReturn_ >= kFramesBetweenReturns) {
        ReturnFreedMemory();
        framesSinceReturn_ = 0;
    }
    framePresented_ = true;
    if (window_ && options_.paceFrames) window_->PaceFrame(engine_.time.targetFrameRate);
}

void Renderer::Composite() {
    // Into whatever target is set: the screen, or a texture when a screenshot redraws the last frame.
    if (direct_) {
        PaintWorld();
        if (stats_.vignette) post_->DrawVignette(outputW_, outputH_, vignette_);
    } else {
        post_->DrawScene(scene_, outputW_, outputH_, lensIntensity_, vignette_, stats_.bloom);
    }
    PaintStats paint;
    painter_->Paint(screenList_, paint);
    stats_.geometryCalls += paint.geometryCalls;
    stats_.textCalls += paint.textCalls;
    stats_.vertices += paint.vertices;
}

Bitmap Renderer::CaptureFrame() {
    if (!framePresented_) {
        Debug::Log("Renderer: no frame has been drawn yet, so there is nothing to capture");
        return {};
    }
    Bitmap frame(outputW_, outputH_);
    bool ok = false;
    if (!window_) {
        // The off-screen surface still holds the presented frame.
        SDL_SetRenderTarget(renderer_, nullptr);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), frame.pitch()) == 0;
    } else if (SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                  outputW_, outputH_)) {
        // A window's back buffer is undefined after presenting, so draw the last frame again off-screen
        // from what it was made of (the scene target and the screen layer are still there).
        const FrameStats keep = stats_;
        SDL_SetRenderTarget(renderer_, t);
        Composite();
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), frame.pitch()) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(t);
        stats_ = keep;
    }
    if (!ok) {
        Debug::Log(std::string("Renderer: could not read the frame back: ") + SDL_GetError());
        return {};
    }
    for (uint32_t& p : frame.pixels) {
        Rgba8 c = UnpackRGBA(p);
        p = PackRGBA(c.r, c.g, c.b, 255);  // a screenshot is opaque whatever the targets' alpha did
    }
    return frame;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    Bitmap frame = CaptureFrame();
    if (frame.empty()) {
        Debug::Log("Screenshot: nothing written to " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                                        frame.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Debug::Log("Screenshot: could not prepare the image for " + path + ": " + SDL_GetError());
        return false;
    }
    std::string error;
    const bool ok = WritePng(s, path, error);
    if (!ok) Debug::Log("Screenshot: " + error);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace af
