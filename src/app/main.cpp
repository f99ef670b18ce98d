#include <chrono>
#include <cstdio>
#include <future>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"
#include "content/bake/ContentBake.h"
#include "platform/core/StopSignal.h"
#include "platform/core/WorkerPool.h"
#include "platform/audio/AudioBackend.h"
#include "platform/render/GlDriverPreload.h"
#include "platform/render/Window.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures, pages and sample buffers are large and short-lived, many made on the worker pool: with
    // a fixed threshold they are mapped and handed back to the system when freed, instead of staying in
    // the heap of whichever thread made them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    af::ParseResult parsed = af::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "astrofray: %s\n\n%s", parsed.error.c_str(), af::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(af::UsageText().c_str(), stdout);
        return 0;
    }
    if (!parsed.options.bakeContentPath.empty()) {
        const int code = af::BakeContent(parsed.options.bakeContentPath);
        af::WorkerPool::Shared().WaitIdle();
        return code;
    }
#if !defined(__EMSCRIPTEN__)
    if (!parsed.options.headless) {
#if defined(__GLIBC__)
        // One heap for every thread, set before any starts: the pool's workers and the GL driver's
        // threads would each get one of their own, holding what they freed (~2 MiB over a windowed run).
        mallopt(M_ARENA_MAX, 1);
#endif
        // What writes the environment goes first, before any thread starts (a variable added while
        // another thread reads the environment can crash it), then what is cheapest done alone.
        if (parsed.options.recordSoundPath.empty()) af::PrepareOpenALEnvironment();
        af::Window::Prepare();
        // The pool's threads are made before the GL driver loads: made meanwhile, each would wait for
        // the dynamic loader.
        af::WorkerPool::Shared();
        // The driver's load holds the dynamic loader for tens of milliseconds: what the first scene
        // needs and loads libraries of its own goes first. A sound device slow to answer holds the
        // driver back only so long.
        const std::shared_future<void> answered = af::StartWindowedRunEarly(parsed.options);
        af::StartGlDriverPreload([answered] {
            if (answered.valid()) answered.wait_for(std::chrono::milliseconds(10));
        });
    }
#endif
    // Ctrl-C and SIGTERM end the frame loop like the end of a timed run (the summary, the store closed).
    af::StopSignal::Install();
    const int code = af::RunProgram(parsed.options);
    // Whatever the pool still draws or synthesises finishes before the program's statics go.
    af::WorkerPool::Shared().WaitIdle();
    return code;
}
