#pragma once
// Drives the frames of a launch. Natively the frames run in a loop until `frame` says the launch is
// done, then `finish` gives the exit code. In the browser a program must hand control back to the page
// between frames: a paced launch (a window) gets one frame per animation frame of the page, an unpaced
// one (headless, under node) runs frames in slices and lets the event loop's timers run between them;
// when the launch is done the runtime exits with `finish`'s code and RunFrames never returns.
#include <functional>

namespace af {

int RunFrames(std::function<bool()> frame, std::function<int()> finish, bool pacedByBrowser);

}  // namespace af
