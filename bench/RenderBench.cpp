// Frames per second of the renderer on a crowded frame: 3000 sprites (a tiled backdrop, 2200 bullets,
// 500 enemies and pickups, 200 explosions, a few large things), 2000 live particles and a HUD-sized screen layer (60 quads, 20 texts of which two
// change every frame), at 1920x1080 on the OpenGL renderer, with the post-processing of the high
// preset (vignette, bloom, lens distortion) and without it. Needs a display; under Xvfb:
//   xvfb-run -s "-screen 0 1920x1080x24" astrofray_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "content/art/SpriteNames.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace af;

constexpr int kSprites = 3000;
constexpr int kParticleSystems = 20;
constexpr int kParticlesEach = 100;

// The shape of the game's HUD: icons, bars, buttons and labels.
class HudLayer : public ScreenLayerSource {
public:
    HudLayer() {
        SpriteLibrary& lib = SpriteLibrary::Get();
        for (std::string_view n : {sprites::kIconHeart, sprites::kIconCoin, sprites::kIconPause, sprites::kBarFill,
                                   sprites::kButtonCyan, sprites::kPanel, sprites::kBoostSpeed, sprites::kIconStar})
            icons_.push_back(lib[std::string(n)]);
        ScreenLayers::Add(this);
    }
    ~HudLayer() override { ScreenLayers::Remove(this); }
    void BuildScreenLayer(DrawList& out) override {
        ++frame_;
        for (int i = 0; i < 60; ++i) {
            const float x = 40.f + float(i % 20) * 92.f, y = 30.f + float(i / 20) * 330.f;
            out.AddRect(icons_[size_t(i) % icons_.size()], {x, y}, {x + 72, y + 72}, Color::white());
        }
        for (int i = 0; i < 18; ++i) {
            const float x = 60.f + float(i % 6) * 300.f, y = 140.f + float(i / 6) * 300.f;
            out.AddText("Label " + std::to_string(i), 36, Color::white(), {x, y}, {x + 280, y + 50});
        }
        out.AddText("SCORE " + std::to_string(frame_ * 37), 56, {1, 0.9f, 0.3f, 1}, {760, 960}, {1160, 1040});
        out.AddText(std::to_string(frame_ % 1000) + " m", 40, Color::white(), {1600, 960}, {1880, 1040});
    }

private:
    std::vector<const Sprite*> icons_;
    int frame_ = 0;
};

// A crowded wave: mostly bullets, then enemies and pickups, some explosions, a few large things.
struct SpriteGroup {
    std::vector<std::string_view> names;
    int count;
};
std::vector<SpriteGroup> CrowdedWave() {
    using namespace sprites;
    return {
        {{kPlayerBullet, kEnemyBullet, kHomingBullet, kPlayerMissile, kEnemyMissile, kSpark}, 2200},
        {{kEnemy[0], kEnemy[1], kEnemy[2], kEnemy[3], kEnemy[4], kCoin, kPowerUpSpeed, kPowerUpScore}, 500},
        {{kExplosion[0], kExplosion[2], kExplosion[4], kExplosion[6], kFlash, kShockRing, kHitFlash}, 200},
        {{kAsteroid[0], kAsteroid[1], kMiniBoss, kShipBody[0]}, kSprites - 2900 - 24},
    };
}

void BuildCrowdedScene(Engine& engine, bool effects) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0, 0, -100};
    cam->AddComponent<Camera>();
    PostProcessVolume* volume = cam->AddComponent<PostProcessVolume>();
    volume->enabled = effects;
    RandomSource random(7);
    SpriteLibrary& lib = SpriteLibrary::Get();
    int made = 0;
    // The backdrop tiles the view behind everything.
    for (int y = -2; y <= 1; ++y)
        for (int x = -3; x <= 2; ++x, ++made) {
            GameObject* o = engine.CreateGameObject("Backdrop");
            o->transform.localPosition = {x * 8.f + 4, y * 8.f + 4, 0};
            SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
            s->sprite = lib[std::string(sprites::kBackdrop)];
            s->sortingOrder = -100;
        }
    for (const SpriteGroup& group : CrowdedWave())
        for (int i = 0; i < group.count; ++i, ++made) {
            GameObject* o = engine.CreateGameObject("Thing");
            o->transform.localPosition = {random.Range(-21.f, 21.f), random.Range(-12.f, 12.f), 0};
            o->transform.localEulerAngles.z = random.Range(0.f, 360.f);
            SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
            s->sprite = lib[std::string(group.names[size_t(random.Range(0, int(group.names.size())))])];
            s->sortingOrder = random.Range(0, 4);
        }
    for (int i = 0; i < kParticleSystems; ++i) {
        GameObject* o = engine.CreateGameObject("Sparks");
        o->transform.localPosition = {random.Range(-18.f, 18.f), random.Range(-10.f, 10.f), 0};
        ParticleSystem* ps = o->AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->startLifetimeMin = ps->startLifetimeMax = 1;
        ps->emissionRate = kParticlesEach;  // a second's worth alive at any time
        ps->maxParticles = kParticlesEach;
        ps->startColor = {1, random.Range(0.3f, 0.9f), 0.2f, 1};
    }
}

// A GL window of the given size to draw the benchmark's frames in; without a display the benchmark
// is skipped and null comes back.
std::unique_ptr<Renderer> OpenBenchWindow(Engine& engine, int width, int height, benchmark::State& state) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    RendererOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.paceFrames = false;
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::Create(engine, options, error);
    if (!renderer) state.SkipWithError(("no display to draw on (" + error + "); run under xvfb-run").c_str());
    return renderer;
}

// range(0): 1 = the high preset with its effects, 0 = the high preset with the volume off (no
// post-processing), -1 = the low preset (no effects, a 0.75 scene, a third of the particles).
void BM_RenderCrowdedFrame(benchmark::State& state) {
    const bool low = state.range(0) < 0;
    const bool effects = state.range(0) > 0;
    QualitySettings::SetQualityLevel(low ? 0 : 2);
    static const bool loaded = LoadArtIntoSpriteLibrary();
    Engine engine;
    std::unique_ptr<Renderer> renderer = OpenBenchWindow(engine, 1920, 1080, state);
    if (!renderer) return;
    if (renderer->outputWidth() != 1920 || renderer->outputHeight() != 1080) {
        state.SkipWithError("the display is smaller than 1920x1080");
        return;
    }
    BuildCrowdedScene(engine, effects);
    HudLayer hud;
    for (int i = 0; i < 90; ++i) {  // particles reach their steady count; textures and targets exist
        SDL_PumpEvents();
        engine.Step(1.0 / 60);
    }
    for (auto _ : state) {
        SDL_PumpEvents();
        engine.Step(1.0 / 60);
    }
    const FrameStats& f = renderer->lastFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = f.sprites;
    state.counters["particles"] = f.particles;
    state.counters["calls"] = f.geometryCalls + f.textCalls;
    state.counters["art"] = loaded ? 1 : 0;
    state.SetLabel(std::string(renderer->driverName()) +
                   (low ? ", low preset" : effects ? ", effects" : ", no effects"));
    QualitySettings::SetQualityLevel(2);
}
BENCHMARK(BM_RenderCrowdedFrame)
    ->Arg(1)
    ->Arg(0)
    ->Arg(-1)
    ->ArgName("effects")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// CPU time of the whole process: a software GL rasterises on worker threads of its own, so the main
// thread's time alone would miss most of what a frame costs.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The same crowded frame at 800x600, at each of the game's presets as its camera sets them: range(0) 2
// high (volume, bloom, lens), 1 medium (vignette), 0 low (volume off, a 0.75 scene). Reports the
// process's CPU per frame, which is what a software GL makes expensive.
void BM_RenderPresetFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    QualitySettings::SetQualityLevel(level);
    static const bool loaded = LoadArtIntoSpriteLibrary();
    Engine engine;
    std::unique_ptr<Renderer> renderer = OpenBenchWindow(engine, 800, 600, state);
    if (!renderer) return;
    BuildCrowdedScene(engine, level > 0);
    HudLayer hud;
    for (int i = 0; i < 90; ++i) {
        SDL_PumpEvents();
        engine.Step(1.0 / 60);
    }
    // ASTROFRAY_BENCH_SHOTS=DIR keeps each preset's frame after the warm-up, to compare pictures between
    // builds. Only from the first run of each preset: the benchmark runs its function again to settle the
    // iteration count, and each run's particle systems take the next seeds, so later frames would depend
    // on how many runs the timing needed.
    static bool shot[QualitySettings::kLevels] = {};
    const char* dir = std::getenv("ASTROFRAY_BENCH_SHOTS");
    if (dir && level >= 0 && level < QualitySettings::kLevels && !shot[level]) {
        shot[level] = true;
        renderer->SaveScreenshot(std::string(dir) + "/preset" + std::to_string(level) + ".png");
    }
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        SDL_PumpEvents();
        engine.Step(1.0 / 60);
    }
    const double cpu = ProcessCpuSeconds() - cpu0;
    const FrameStats& f = renderer->lastFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpu * 1000 / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["targets"] = f.targetSwitches;
    state.counters["glowCells"] = f.glowCells ? double(f.glowCellsDrawn) / f.glowCells : 0;
    state.counters["calls"] = f.geometryCalls + f.textCalls;
    state.counters["art"] = loaded ? 1 : 0;
    state.SetLabel(std::string(renderer->driverName()) + ", " + QualitySettings::Preset(level).name);
    QualitySettings::SetQualityLevel(2);
}
BENCHMARK(BM_RenderPresetFrame)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace
