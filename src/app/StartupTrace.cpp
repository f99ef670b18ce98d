#include "app/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace af::startup {
namespace {

using Clock = std::chrono::steady_clock;

struct Trace {
    Clock::time_point begin = Clock::now();  // static initialisation: as close to exec as main gets
    std::vector<std::pair<const char*, Clock::time_point>> steps;
    bool printed = false;
};

Trace& Get() {
    static Trace trace;
    return trace;
}
// Made during static initialisation so the trace's zero is the program's start, not its first mark.
const bool kStarted = (Get(), true);

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

}  // namespace

void Mark(const char* step) { Get().steps.emplace_back(step, Clock::now()); }

void FirstFrameDone() {
    Trace& t = Get();
    if (t.printed) return;
    t.printed = true;
    const char* wanted = std::getenv("ASTROFRAY_STARTUP_TRACE");
    if (!wanted || std::string(wanted) != "1") return;
    const auto now = Clock::now();
    const long long epochNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string line = "startup:";
    Clock::time_point last = t.begin;
    for (const auto& [name, at] : t.steps) {
        line += " " + std::string(name) + "=" + std::to_string(Ms(last, at)).substr(0, 6);
        last = at;
    }
    line += " firstFrame=" + std::to_string(Ms(last, now)).substr(0, 6) + " total=" + std::to_string(Ms(t.begin, now)).substr(0, 6) +
            " ms; firstFrameEpochNs=" + std::to_string(epochNs) + "\n";
    (void)kStarted;
    std::fputs(line.c_str(), stderr);
}

}  // namespace af::startup
