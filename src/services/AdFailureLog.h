#pragma once
// What the log hears of an advertisement that keeps failing to load. The manager retries every ten
// seconds for as long as the network fails, which is a whole session when the player is offline: the log
// gets the first failure, one line saying that the same failure goes on, each change of reason, and one
// line when a load finally succeeds, not a line per retry. Called from the network's thread.
#include <mutex>
#include <optional>
#include <string>

namespace af {

class AdFailureLog {
public:
    enum class Say {
        Failure,     // the first failure of a run, or a new reason: the full failure line
        StillFails,  // the same reason a second time: say once that it goes on
        Nothing,     // the same reason again
    };
    Say Failed(const std::string& reason);
    // A load succeeded and ends the run of failures; returns how many there were.
    int Loaded();

private:
    std::mutex mutex_;
    std::optional<std::string> reason_;  // of the run of failures under way
    int sameReason_ = 0;                 // failures in a row with that reason
    int failures_ = 0;                   // failures since the last load
};

}  // namespace af
