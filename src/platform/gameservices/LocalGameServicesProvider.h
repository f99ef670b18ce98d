#pragma once
// Game services kept on this machine: a profile of this player and every score reported, in tables of
// their own inside the game's settings file (a second connection to it), or in memory when the game has
// no save file. All database work runs on a worker thread, so a report at a game over costs the frame
// nothing; completions are called on that thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/TaskRunner.h"
#include "platform/gameservices/GameServicesProvider.h"

struct sqlite3;

namespace af {

class LocalGameServicesProvider : public GameServicesProvider {
public:
    // `databasePath` is the settings file; ":memory:" keeps everything for this session only.
    explicit LocalGameServicesProvider(std::string databasePath);
    static std::shared_ptr<LocalGameServicesProvider> InMemory();
    ~LocalGameServicesProvider() override;

    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::string LocalPlayerName() const override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void LoadScores(const std::string& leaderboardId, int maxCount,
                    std::function<void(LeaderboardPage)> done) override;

    // Blocks until the work posted so far is done (tests, and before the program ends).
    void Flush() override { worker_->WaitIdle(); }

private:
    // Worker thread only.
    bool OpenDatabase();
    bool LoadOrCreateProfile();
    bool InsertScore(int64_t score, const std::string& leaderboardId);
    LeaderboardPage ReadScores(const std::string& leaderboardId, int maxCount);

    const std::string path_;
    sqlite3* db_ = nullptr;
    std::string playerId_;
    mutable std::mutex nameMutex_;
    std::string playerName_;
    std::atomic<bool> authenticated_{false};
    bool openFailed_ = false;
    std::unique_ptr<TaskRunner> worker_;  // last: it stops first, before the database closes
};

}  // namespace af
