#pragma once
// The game's debug log: single lines to standard error, and the development-build flag.
#include <functional>
#include <string>

namespace af {

class Debug {
public:
    // Writes one line (newlines inside the message are replaced so a line stays a line).
    static void Log(const std::string& message);
    // True in development builds: test advertisement units, extra logging.
    static bool isDebugBuild();
    // Tests capture the log through a sink; nullptr restores standard error. Returns the sink it
    // replaces, so a capture can put the one before it back.
    using Sink = std::function<void(const std::string&)>;
    static Sink SetSink(Sink sink);
};

}  // namespace af
