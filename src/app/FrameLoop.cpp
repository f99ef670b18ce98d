#include "app/FrameLoop.h"

#include <chrono>
#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace af {

#if defined(__EMSCRIPTEN__)
namespace {

// Long enough that handing back costs little, short enough that timers keep their time.
constexpr auto kSlice = std::chrono::milliseconds(8);

struct BrowserFrames {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool paced;
    bool firstDone = false;
};

void OneTurn(void* arg) {
    auto* frames = static_cast<BrowserFrames*>(arg);
    const auto until = std::chrono::steady_clock::now() + kSlice;
    bool more;
    do more = frames->frame();
    while (more && !frames->paced && std::chrono::steady_clock::now() < until);
    if (!frames->firstDone) {
        frames->firstDone = true;  // the page measures its start-up to here
        EM_ASM({
            if (Module["astrofrayFirstFrame"]) Module["astrofrayFirstFrame"]();
        });
    }
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = frames->finish();
    delete frames;
    emscripten_force_exit(code);
}

}  // namespace

int RunFrames(std::function<bool()> frame, std::function<int()> finish, bool pacedByBrowser) {
    auto* frames = new BrowserFrames{std::move(frame), std::move(finish), pacedByBrowser};
    // Does not return: the page calls OneTurn from now on.
    emscripten_set_main_loop_arg(&OneTurn, frames, 0, /*simulate_infinite_loop=*/false);
    if (!pacedByBrowser) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    emscripten_exit_with_live_runtime();
    return 0;
}

#else

int RunFrames(std::function<bool()> frame, std::function<int()> finish, bool) {
    while (frame()) {
    }
    return finish();
}

#endif

}  // namespace af
