#include "app/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace af::startup {
namespace {

using Clock = std::chrono::steady_clock;

// CPU time in milliseconds: this thread's, and the whole process's (every thread, the pool's too). On a
// shared machine the wall clock mostly says how busy the others were; CPU time says what a step costs.
double CpuMs(bool thisThreadOnly) {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    if (clock_gettime(thisThreadOnly ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &t) == 0)
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
#endif
    (void)thisThreadOnly;
    return 0;
}

struct Point {
    Clock::time_point wall;
    double threadCpu;
    static Point Now() { return {Clock::now(), CpuMs(true)}; }
};

struct Trace {
    Point begin = Point::Now();  // static initialisation: as close to exec as main gets
    std::vector<std::pair<const char*, Point>> steps;
    bool printed = false;
};

Trace& Get() {
    static Trace trace;
    return trace;
}
// Made during static initialisation so the trace's zero is the program's start, not its first mark.
const bool kStarted = (Get(), true);

std::string Ms(double ms) { return std::to_string(ms).substr(0, 6); }
double WallMs(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

void Mark(const char* step) { Get().steps.emplace_back(step, Point::Now()); }

void FirstFrameDone() {
    Trace& t = Get();
    if (t.printed) return;
    t.printed = true;
    const char* wanted = std::getenv("ASTROFRAY_STARTUP_TRACE");
    if (!wanted || std::string(wanted) != "1") return;
    const Point now = Point::Now();
    const long long epochNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string wall = "startup:", cpu = "main thread cpu:";
    Point last = t.begin;
    for (const auto& [name, at] : t.steps) {
        wall += " " + std::string(name) + "=" + Ms(WallMs(last.wall, at.wall));
        cpu += " " + std::string(name) + "=" + Ms(at.threadCpu - last.threadCpu);
        last = at;
    }
    wall += " firstFrame=" + Ms(WallMs(last.wall, now.wall)) + " total=" + Ms(WallMs(t.begin.wall, now.wall)) + " ms";
    cpu += " firstFrame=" + Ms(now.threadCpu - last.threadCpu) + " total=" + Ms(now.threadCpu - t.begin.threadCpu) +
           " ms; process cpu since exec=" + Ms(CpuMs(false)) + " ms";
    (void)kStarted;
    const std::string line = wall + "; " + cpu + "; firstFrameEpochNs=" + std::to_string(epochNs) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace af::startup
