#include "platform/render/GlDriverPreload.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <climits>
#endif

namespace af {

std::string MesaDriverToPreload(const GlDriverMachine& machine) {
    if (machine.hasNvidia || !machine.linkCount) return {};
    // Mesa looks in LIBGL_DRIVERS_PATH when it is set, and only there; else in its own directory.
    const std::string dirs = machine.driversPath       ? std::string(machine.driversPath)
                             : machine.glDirectory.empty() ? std::string()
                                                           : machine.glDirectory + "/dri";
    for (size_t begin = 0; begin <= dirs.size();) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(begin, end - begin);
        begin = end + 1;
        if (dir.empty()) continue;
        const std::string file = dir + "/swrast_dri.so";
        const std::optional<unsigned> names = machine.linkCount(file);
        if (!names) continue;
        // A file of its own is only the software rasteriser: worth it only where no card takes over.
        return machine.hasCard && *names < 2 ? std::string() : file;
    }
    return {};
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

bool Exists(const char* path) {
    struct stat s;
    return stat(path, &s) == 0;
}

bool HasRenderNode() {
    DIR* dir = opendir("/dev/dri");
    if (!dir) return false;
    bool found = false;
    while (dirent* e = readdir(dir))
        if (std::string(e->d_name).rfind("renderD", 0) == 0) found = true;
    closedir(dir);
    return found;
}

// The directory libGL is loaded from; loading it here also saves SDL that step later (same flags as its).
std::string GlDirectory() {
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!gl) return {};
    char origin[PATH_MAX] = {0};
    return dlinfo(gl, RTLD_DI_ORIGIN, origin) == 0 ? origin : "";
}

GlDriverMachine ThisMachine() {
    GlDriverMachine m;
    m.driversPath = std::getenv("LIBGL_DRIVERS_PATH");
    m.glDirectory = GlDirectory();
    m.hasCard = HasRenderNode();
    m.hasNvidia = Exists("/dev/nvidiactl");
    m.linkCount = [](const std::string& path) -> std::optional<unsigned> {
        struct stat s;
        if (stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
        return unsigned(s.st_nlink);
    };
    return m;
}

std::thread& Loader() {
    // Joined at exit if nothing else did, so the thread never outlives the program's statics.
    struct Joined {
        std::thread thread;
        ~Joined() {
            if (thread.joinable()) thread.join();
        }
    };
    static Joined loader;
    return loader.thread;
}

}  // namespace

void StartGlDriverPreload(std::function<void()> first) {
    static bool started = false;
    if (started) return;
    started = true;
    try {
        Loader() = std::thread([first = std::move(first)] {
            if (first) first();
            const std::string driver = MesaDriverToPreload(ThisMachine());
            // The same flags as Mesa's own loader, so its later open only counts one more user. Never
            // closed: the GL context keeps it in use for the program's life anyway.
            if (!driver.empty()) dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
        });
    } catch (const std::system_error&) {
        // No thread to spare: the renderer loads the driver itself, as it always could.
    }
}

void FinishGlDriverPreload() {
    if (Loader().joinable()) Loader().join();
}
#else
void StartGlDriverPreload(std::function<void()>) {}
void FinishGlDriverPreload() {}
#endif

}  // namespace af
