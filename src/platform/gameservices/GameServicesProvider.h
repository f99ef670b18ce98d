#pragma once
// What a game-services provider does: sign the local player in, take score reports, hand out a
// leaderboard. Completions may be called on any thread; GameServices hands them to the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace af {

struct LeaderboardEntry {
    int rank = 0;  // 1 for the best
    std::string playerId;
    std::string playerName;
    int64_t score = 0;
    int64_t reportedAt = 0;  // seconds since 1970 (UTC)
    bool localPlayer = false;
};

struct LeaderboardPage {
    bool ok = false;
    std::string title;  // the board's name for the screen
    std::vector<LeaderboardEntry> entries;  // best first
    // The local player's own best and rank, when the provider knows it (shown if not among `entries`).
    std::optional<LeaderboardEntry> localEntry;
};

class GameServicesProvider {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GameServicesProvider() = default;

    virtual void Authenticate(Done done) = 0;
    virtual bool IsAuthenticated() const = 0;  // any thread
    virtual std::string LocalPlayerName() const = 0;
    // Fails while nobody is signed in.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
    virtual void LoadScores(const std::string& leaderboardId, int maxCount,
                            std::function<void(LeaderboardPage)> done) = 0;
    // Blocks until the work already asked for is done (before the program ends, so the score of the
    // last game over still goes out).
    virtual void Flush() {}
};

}  // namespace af
