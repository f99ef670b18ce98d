#pragma once
// Making a window's OpenGL renderer starts by loading the GL driver, and with Mesa that means mapping and
// relocating its driver and the LLVM it compiles shaders with: tens of milliseconds of the dynamic
// loader, in line with everything else on the way to the first frame. None of it depends on the window,
// so the load can start on a thread at the very beginning of a windowed run and go on while the program
// reads its settings and the display is opened; the renderer then finds the driver already in memory.
//
// Only Mesa's driver is loaded ahead. Mesa usually installs one file under every driver's name (the
// software rasteriser's and the graphics cards'), so loading it by the software name loads whichever
// GLX will pick; where the drivers are separate files it is loaded ahead only when there is no graphics
// card, since the software rasteriser is then what GLX picks. With NVIDIA's own driver nothing is.
#include <functional>
#include <optional>
#include <string>

namespace af {

struct GlDriverMachine {
    const char* driversPath = nullptr;  // LIBGL_DRIVERS_PATH: directories separated by colons, as Mesa reads it
    std::string glDirectory;            // where libGL was found; Mesa's drivers are in its dri/ beside it
    bool hasCard = false;               // a graphics card's render node (/dev/dri/renderD*)
    bool hasNvidia = false;             // NVIDIA's own driver, which GL uses instead of Mesa
    // How many names a file has (hard links), or nothing when there is no such file.
    std::function<std::optional<unsigned>(const std::string&)> linkCount;
};

// The Mesa driver file worth loading ahead on this machine, or empty.
std::string MesaDriverToPreload(const GlDriverMachine& machine);

// Starts loading the driver on a thread (nothing where there is nothing to gain, or when started already).
// Whatever the program puts in the environment for the driver must be there before: the driver's
// start-up reads it on that thread. The load holds the dynamic loader for all its tens of milliseconds,
// so any other thread loading a library meanwhile waits for it: `first`, when given, runs on that
// thread before the load (a wait for what loads its own libraries at start, a sound device say).
void StartGlDriverPreload(std::function<void()> first = {});
// Waits for that thread; cheap when none was started. The window calls it before it makes its
// renderer; it is called at exit too.
void FinishGlDriverPreload();

}  // namespace af
