// The floor under the game's windowed start: a program that does only what any SDL program with an
// OpenGL renderer must (start video, open a window, make the renderer, clear and present one frame),
// printing the same kind of trace as the game's ASTROFRAY_STARTUP_TRACE, so bench/startup.sh times both
// the same way:  ASTROFRAY_BINARY=build/release/astrofray_bare_window bench/startup.sh 7 -- --size 1280x720
// Other arguments (the script's own) are ignored. Links SDL and nothing else of the game.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Steps {
    std::string wall = "startup:", cpu = "main thread cpu:";
    double lastWall = WallMs(), lastCpu = ThreadCpuMs(), firstWall = lastWall, firstCpu = lastCpu;
    void Mark(const char* name) {
        const double w = WallMs(), c = ThreadCpuMs();
        wall += " " + std::string(name) + "=" + std::to_string(w - lastWall).substr(0, 6);
        cpu += " " + std::string(name) + "=" + std::to_string(c - lastCpu).substr(0, 6);
        lastWall = w;
        lastCpu = c;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Steps steps;
    int width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "astrofray_bare_window: --size wants WIDTHxHEIGHT\n");
            return 2;
        }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "astrofray_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    steps.Mark("video");
    // The same window and renderer flags as the game's.
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    steps.Mark("window");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1,
                                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                             SDL_RENDERER_PRESENTVSYNC)
                                    : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "astrofray_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    steps.Mark("renderer");
    SDL_SetRenderDrawColor(renderer, 8, 10, 24, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    steps.Mark("firstFrame");
    const long long epochNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    std::fprintf(stderr, "%s total=%.2f ms; %s total=%.2f ms; process cpu since exec=%.2f ms; firstFrameEpochNs=%lld\n",
                 steps.wall.c_str(), steps.lastWall - steps.firstWall, steps.cpu.c_str(), steps.lastCpu - steps.firstCpu,
                 ProcessCpuMs(), epochNs);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
