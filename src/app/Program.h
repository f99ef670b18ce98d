#pragma once
#include "app/Options.h"

namespace af {
// Sets up the store, the engine, the content and the presentation, runs frames until the program is
// done, and returns the process exit code.
int RunProgram(const Options& options);
}  // namespace af
