#pragma once
// The game's debug log: single lines to standard error, the development-build flag and the switch for
// development tools.
#include <functional>
#include <string>

namespace af {

class Debug {
public:
    // Writes one line (newlines inside the message are replaced so a line stays a line).
    static void Log(const std::string& message);
    // True in development builds: test advertisement units, extra logging.
    static bool isDebugBuild();
    // Development tools a player must not meet (a menu's free-coins button): off unless the program
    // was started to develop with (--dev-tools).
    static void SetDevTools(bool shown);
    static bool devTools();
    // Tests capture the log through a sink; nullptr restores standard error. Returns the sink it
    // replaces, so a capture can put the one before it back.
    using Sink = std::function<void(const std::string&)>;
    static Sink SetSink(Sink sink);
};

}  // namespace af
