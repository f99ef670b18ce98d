#include "app/Program.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Autopilot.h"
#include "app/FrameLoop.h"
#include "app/AutopilotShopper.h"
#include "app/FingerScript.h"
#include "app/RunReport.h"
#include "app/StartupTrace.h"
#include "app/ServicesSetup.h"

#include "content/ContentLoader.h"
#include "content/bake/ContentBake.h"
#include "content/Scenes.h"
#include "content/data/JsonAsset.h"
#include "content/scenes/PersistentObjects.h"
#include "content/sound/SoundBank.h"
#include "menu/PlayerSettings.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/WavFileAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/StopSignal.h"
#include "platform/core/TaskRunner.h"
#include "platform/core/WorkerPool.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/SdlInputDevice.h"
#include "platform/render/Renderer.h"
#include "platform/settings/OpenSettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenNotice.h"
#include "platform/ui/UISystem.h"

namespace af {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

uint64_t ChooseSeed(const Options& o) {
    if (o.seedGiven) return o.seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

struct EarlySoundDevice {
    std::future<std::unique_ptr<AudioBackend>> device;
};
EarlySoundDevice& EarlyDevice() {
    static EarlySoundDevice early;
    return early;
}

// Measures real frame time for a windowed run; headless runs use the fixed simulated frame.
class FrameClock {
public:
    explicit FrameClock(bool simulated) : simulated_(simulated), last_(std::chrono::steady_clock::now()) {}
    double Next() {
        if (simulated_) return kHeadlessFrame;
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    bool simulated_;
    std::chrono::steady_clock::time_point last_;
};

bool OpenFirstScene(Engine& engine, const Options& options) {
    if (options.scene == "demo") return engine.LoadSceneNow(scenes::kDemo);
    if (options.scene == "gallery") return engine.LoadSceneNow(scenes::kGallery);
    if (options.scene == "gameplay") {
        // A run opened directly starts at the asked stage, else at stage 1.
        EnsurePersistentObjects(engine);
        ApplicationManager::GetInstance()->selectedLevel = options.stage.value_or(1);
        return engine.LoadSceneNow(scenes::kGameplay);
    }
    if (options.scene == "shop") return engine.LoadSceneNow(scenes::kShop);
    if (options.scene == "services") return engine.LoadSceneNow(scenes::kServices);
    if (options.scene == "loading") return engine.LoadSceneNow(scenes::kLoading);
    if (options.scene == "money") return engine.LoadSceneNow(scenes::kCoinRush);
    // The game itself starts at the main menu.
    return engine.LoadSceneNow(scenes::kMainMenu);
}

// Presses the buttons whose time has come, as a click would; a name with no button is reported once.
void PressDue(Engine& engine, std::vector<Options::Press>& presses) {
    for (auto it = presses.begin(); it != presses.end();) {
        if (!Time::Reached(engine.time.time, it->at)) {
            ++it;
            continue;
        }
        GameObject* o = engine.Find(it->object);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b || !b->Click()) std::fprintf(stderr, "astrofray: --press: no pressable button on \"%s\"\n", it->object.c_str());
        it = presses.erase(it);
    }
}

// A run that only a signal ends says so once, so a silent terminal is not taken for a hang.
void SayHowItEnds(const Options& options) {
    if (!options.headless || options.seconds || !options.screenshotPath.empty()) return;
    std::fprintf(stderr, "astrofray: headless with no --seconds: running until stopped (Ctrl-C or SIGTERM)%s\n",
                 options.autoplay ? " or until the autopilot is done" : "");
}

// The game's sound goes into a wave file; null (with a message) when the file cannot be made.
WavFileAudioBackend* InstallSoundRecorder(const std::string& path) {
    auto recorder = std::make_unique<WavFileAudioBackend>(path);
    if (!recorder->ok()) {
        std::fprintf(stderr, "astrofray: --record-sound: %s\n", recorder->error().c_str());
        return nullptr;
    }
    WavFileAudioBackend* installed = recorder.get();
    AudioBackend::Install(std::move(recorder));
    return installed;
}

// Finishes the file and says what went into it.
void FinishSoundRecording(WavFileAudioBackend& recorder, const std::string& path) {
    const bool ok = recorder.Finish();
    const double seconds = double(recorder.samplesWritten()) / recorder.sampleRate();
    std::fprintf(stderr, "astrofray: --record-sound: %.1f s in %s; the mix peaked at %.2f dBFS before the limiter, "
                 "which turned down %llu samples\n",
                 seconds, path.c_str(), recorder.peak() > 0 ? 20 * std::log10(recorder.peak()) : -999.0,
                 static_cast<unsigned long long>(recorder.limitedSamples()));
    if (!ok) std::fprintf(stderr, "astrofray: --record-sound: %s\n", recorder.error().c_str());
    AudioBackend::Install(nullptr);
}

void FinishRun(Engine& engine, const Options& options) {
    if (!options.report) return;
    if (RunReport* report = engine.FindSystem<RunReport>()) report->WriteJson(std::cout);
}

// Everything one launch holds, on the heap: in the browser the frames run after RunProgram has handed
// control back to the page, so nothing of the launch may live on its stack. Members go in the order
// the launch makes them and are destroyed in reverse, as the locals of a function would be.
class Launch {
public:
    explicit Launch(const Options& options) : options_(options) {}

    // Everything up to the first frame; an exit code when the launch cannot go on.
    std::optional<int> Start() {
        const Options& options = options_;
#if defined(__EMSCRIPTEN__)
        // The browser has one thread: the stand-in services' delays always run in the main loop.
        SetFrameTasks(true);
#else
        // A headless run replays from its seed: the stand-in services' delays then count on the simulated
        // frame clock, where a real-time delay would land on a different frame every run.
        SetFrameTasks(options.headless);
#endif
        Debug::SetDevTools(options.devTools);
        store_ = OpenSettingsStore(options.saveDir);
        PlayerPrefs::SetBackend(store_.store.get());
        if (options.quality) PlayerPrefs::SetInt(SaveManager::kGraphicsQualityKey, *options.quality);
        if (!options.dataDir.empty()) SetDataDirectoryOverride(options.dataDir);

        engine_ = std::make_unique<Engine>();
        Engine& engine = *engine_;
        seed_ = ChooseSeed(options);
        engine.random.Seed(seed_);
        startup::Mark("settings");
#if !defined(__EMSCRIPTEN__)
        // What the build baked is read back instead of drawn and synthesised again (the browser build
        // has no bake and makes everything).
        UseContentBake(OpenContentBake(ContentBakePath()));
#endif
        // The sound device, the art and the sounds are opened, read or made on the worker pool while the
        // window opens (a device can take tens of milliseconds to answer).
        std::future<std::unique_ptr<AudioBackend>> soundDevice = std::move(EarlyDevice().device);
        if (!options.headless && options.recordSoundPath.empty() && !soundDevice.valid())
            soundDevice = WorkerPool::Shared().Submit([] { return OpenOpenALBackend(); });
        BeginArtLoading(!options.headless ? ArtPixels::OnDemand
                        : options.screenshotPath.empty() ? ArtPixels::None
                                                         : ArtPixels::Held);
        BeginSoundLoading();

        // Headless runs draw only when a screenshot is asked for, and then only that frame.
        if (!options.headless || !options.screenshotPath.empty()) {
            std::string error;
            RendererOptions ro;
            ro.headless = options.headless;
            ro.width = options.width;
            ro.height = options.height;
            ro.releaseAtlasPixels = !options.headless;  // a headless screenshot may draw again
            // The window first, then its renderer, where the GL driver starts (still loading on a thread of
            // its own meanwhile).
            renderer_ = Renderer::Open(engine, ro, error);
            if (!renderer_) {
                std::fprintf(stderr, "astrofray: %s\n", error.c_str());
                if (!options.headless) std::fprintf(stderr, "astrofray: without a display, try --headless\n");
                PlayerPrefs::SetBackend(nullptr);
                return 1;
            }
            if (options.headless) engine.RemoveSystem(renderer_.get());
        }
        startup::Mark("window");
        // The scene is built before the renderer is made, while the driver finishes loading, unless the
        // sound device it needs is still opening: then the renderer, which waits for nothing else, goes
        // first, and the device has that long to answer.
        const bool sceneFirst = !soundDevice.valid() || soundDevice.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!sceneFirst)
            if (std::optional<int> failed = StartDrawing()) return failed;
        InstallStartArt();
        // The later families' baked records are small and often read by now: installed before the first
        // scene opens (or else once its renderer is made), its first frame shows every picture it has
        // (the menu's boss icon is one of them).
        InstallLateArtIfReady();
        // A headless picture must not depend on how fast the background art was.
        if (options.headless && !options.screenshotPath.empty()) FinishArtLoading();
        startup::Mark("art");
        if (renderer_ && !options.headless) {
            // The settings screen's links and full-screen switch reach the real window and browser.
            Window* window = renderer_->window();
            Application::SetFullScreenHandler([window](bool on) { window->SetFullscreen(on); });
            Application::UseSystemBrowser();
        }

        if (options.headless) {
            Input::SetDevice(&scriptedInput_);
        } else {
            sdlInput_ = std::make_unique<SdlInputDevice>();
            // With the autopilot flying, the scripted device is the game's input; the pilot still polls
            // the window's device so closing the window and F11 keep working.
            Input::SetDevice(options.autoplay ? static_cast<InputDevice*>(&scriptedInput_) : sdlInput_.get());
            if (soundDevice.valid())
                if (auto device = soundDevice.get()) AudioBackend::Install(std::move(device));
        }
        if (!options.recordSoundPath.empty() && !(soundRecorder_ = InstallSoundRecorder(options.recordSoundPath))) {
            PlayerPrefs::SetBackend(nullptr);
            return 1;
        }
        // Sound that goes nowhere (no device, a headless run) needs no samples: the music alone is megabytes.
        // A device keeps a copy of its own, so ours go once it has it.
        SettleSoundSamples();
        engine.GetSystem<InputModule>().SetDevice(Input::device());
        engine.GetSystem<UISystem>();
        // What went wrong with the save shows over the first scene, and over play when it fails later.
        engine.GetSystem<ScreenNotice>();
        for (const std::string& message : store_.messages) ScreenNotice::Post(message);
        store_.store->SetFailureListener(&ScreenNotice::Post);
        AudioModule::Of(engine);
        pilot_ = options.autoplay ? &InstallAutopilot(engine, scriptedInput_, sdlInput_.get()) : nullptr;
        if (pilot_) InstallAutopilotShopper(engine).enabled = !options.noShop;
        if (pilot_) {
            pilot_->rewards().enabled = true;
            pilot_->rewards().seed = seed_;
        }
        if (pilot_ && !options.pilot.empty()) pilot_->style = *PilotStyleNamed(options.pilot);

        RegisterScenes(engine);
        try {
            services_ = std::make_unique<ServicesSetup>(options, store_.persistent ? store_.path : "", seed_);
            if (!OpenFirstScene(engine, options)) {
                std::fprintf(stderr, "astrofray: the scene could not be opened\n");
                PlayerPrefs::SetBackend(nullptr);
                return 1;
            }
        } catch (const DataAssetError& e) {
            // A broken data file stops the program with the file, the field and what is wrong.
            std::fprintf(stderr, "astrofray: %s\n", e.what());
            PlayerPrefs::SetBackend(nullptr);
            return 1;
        }

        startup::Mark("scene");
        if (sceneFirst)
            if (std::optional<int> failed = StartDrawing()) return failed;
        // What finished loading while the renderer started is in the first frame too.
        InstallLateArtIfReady();
        // Installed after the renderer, so the frame times it reports include drawing.
        if (options.report) InstallRunReport(engine, seed_);
        clock_ = FrameClock(options.headless || options.fixedStep);
        screenshotTaken_ = options.screenshotPath.empty();
        presses_ = options.presses;
        // A window's fingers go through its event queue, unless the game reads the scripted device.
        fingers_ = std::make_unique<FingerScript>(options.fingers,
                                                  options.headless || options.autoplay ? &scriptedInput_ : nullptr);
        SayHowItEnds(options);
        return std::nullopt;
    }

    // The renderer's drawing started (nothing to do without one); an exit code when it cannot be.
    std::optional<int> StartDrawing() {
        std::string error;
        if (renderer_ && !renderer_->StartDrawing(error)) {
            std::fprintf(stderr, "astrofray: %s\n", error.c_str());
            PlayerPrefs::SetBackend(nullptr);
            return 1;
        }
        startup::Mark("renderer");
        return std::nullopt;
    }

    // One frame; false once the launch is done.
    bool Frame() {
        if (Application::quitRequested() || Input::quitRequested() || StopSignal::Received()) return false;
        const Options& options = options_;
        Engine& engine = *engine_;
        engine.Step(clock_.Next());
        startup::FirstFrameDone();
        InstallLateArtIfReady();
        PressDue(engine, presses_);
        fingers_->Step(engine.time.time);
        if (renderer_ && !options.headless && Input::GetKeyDown(KeyCode::F11))
            ToggleFullScreen();
        if (!screenshotTaken_ && Time::Reached(engine.time.time, options.screenshotAt)) {
            if (options.headless) renderer_->RenderFrame();
            screenshotTaken_ = true;
            if (!renderer_->SaveScreenshot(options.screenshotPath)) exitCode_ = 1;
            if (!options.seconds) return false;
        }
        if (options.seconds && engine.time.time >= *options.seconds) return false;
        if (pilot_ && pilot_->finished()) return false;
        return true;
    }

    // After the last frame: the report, then everything closed in order; the exit code.
    int Finish() {
        Engine& engine = *engine_;
        // However the loop ended (the window closed, a stop signal, the time given ran out), the scene hears
        // it while the store is still open, so what only the scene holds (a coin rush's coins) is saved.
        engine.NotifyApplicationQuit();
        FinishRun(engine, options_);
        // A recording is finished (its header written) before the program goes.
        if (soundRecorder_) FinishSoundRecording(*soundRecorder_, options_.recordSoundPath);
        services_.reset();
        Input::SetDevice(nullptr);
        WindowHandlersGo();
        renderer_.reset();
        PlayerPrefs::SetBackend(nullptr);
        if (const int signal = StopSignal::Received()) return StopSignal::ExitCodeFor(signal);
        return exitCode_;
    }

    ~Launch() { WindowHandlersGo(); }

private:
    // Whichever way the program leaves, the window's handlers go before the window does.
    static void WindowHandlersGo() {
        Application::SetFullScreenHandler(nullptr);
        Application::SetUrlOpener(nullptr);
    }

    const Options options_;
    SettingsOpenResult store_;
    std::unique_ptr<Engine> engine_;
    uint64_t seed_ = 0;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInputDevice> sdlInput_;
    ScriptedInputDevice scriptedInput_;
    WavFileAudioBackend* soundRecorder_ = nullptr;
    Autopilot* pilot_ = nullptr;
    std::unique_ptr<ServicesSetup> services_;
    FrameClock clock_{true};
    bool screenshotTaken_ = true;
    int exitCode_ = 0;
    std::vector<Options::Press> presses_;
    std::unique_ptr<FingerScript> fingers_;
};

}  // namespace

std::shared_future<void> StartWindowedRunEarly(const Options& options) {
    SdlInputDevice::StartEarly();
    if (!options.recordSoundPath.empty()) return {};
    auto opened = std::make_shared<std::promise<void>>();
    std::shared_future<void> answered = opened->get_future().share();
    EarlyDevice().device = WorkerPool::Shared().Submit([opened] {
        std::unique_ptr<AudioBackend> device = OpenOpenALBackend();
        opened->set_value();
        return device;
    });
    return answered;
}

int RunProgram(const Options& options) {
    auto launch = std::make_shared<Launch>(options);
    if (std::optional<int> failed = launch->Start()) return *failed;
    // A window in the browser gets one frame per animation frame of the page; elsewhere (and headless)
    // the frames follow each other as fast as they come.
    return RunFrames([launch] { return launch->Frame(); }, [launch] { return launch->Finish(); },
                     /*pacedByBrowser=*/!options.headless);
}

}  // namespace af
