#pragma once
#include <future>

#include "app/Options.h"

namespace af {
// Sets up the store, the engine, the content and the presentation, runs frames until the program is
// done, and returns the process exit code.
int RunProgram(const Options& options);
// In a windowed run, before the GL driver starts loading: starts what the first scene needs and what
// loads libraries of its own when it starts (which, done while the driver loads, would each wait for
// it): the sound device opening on the worker pool, for RunProgram to take up, and game controllers.
// The future is ready once the device answered (or failed to); invalid when there is none to open.
std::shared_future<void> StartWindowedRunEarly(const Options& options);
}  // namespace af
