/*
 * Flattens each message to one line and, under one mutex, passes it to the installed sink or else
 * to standard error.
 */
#include "platform/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace af {
namespace {
// Built on first use, so logging works even during another file's static initialization.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
}  // namespace

void Debug::Log(const std::string& message) {
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    // Held while the sink runs, and not recursive: a sink must not call Log or SetSink.
    std::lock_guard<std::mutex> lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool Debug::isDebugBuild() { return ASTROFRAY_DEV_BUILD != 0; }

namespace {
std::atomic<bool> devToolsShown{false};
}  // namespace

void Debug::SetDevTools(bool shown) { devToolsShown = shown; }
bool Debug::devTools() { return devToolsShown; }

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace af
