#pragma once
// Game services on a leaderboard server reached over HTTP (the API of server/leaderboard). Sign-in
// registers the player the first time and keeps the player id and token in the settings store; later
// sign-ins check the kept token with the server (and register anew if that server no longer knows it,
// as after its data was wiped). Score reports and leaderboard reads go to the server.
//
// All network work runs on one worker thread with connect and total timeouts, so a server that is down
// or slow never holds up a frame; completions are called on that thread (GameServices hands them to the
// main thread). Why a call failed is written to the log; the token never is.
//
// The token is a secret kept in the settings store's file, which the program keeps readable by its
// owner only (see ServicesSetup): it lets whoever holds it report scores as this player, nothing more.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/WorkerThread.h"
#include "platform/gameservices/GameServicesProvider.h"
#include "platform/net/HttpClient.h"

namespace af {

struct OnlineGameServicesSettings {
    std::string serverUrl;   // "http://127.0.0.1:8770", no trailing slash needed
    HttpTimeouts timeouts;
    std::string playerName;  // registered with this name; empty: "Pilot" and four characters of the id
};

// The settings store keys of the kept sign-in.
struct OnlineGameServicesKeys {
    static constexpr const char* server = "gameservices_online_server";
    static constexpr const char* playerId = "gameservices_online_player";
    static constexpr const char* token = "gameservices_online_token";
    static constexpr const char* playerName = "gameservices_online_name";
};

class OnlineGameServicesProvider : public GameServicesProvider {
public:
    explicit OnlineGameServicesProvider(OnlineGameServicesSettings settings);
    ~OnlineGameServicesProvider() override;

    void Authenticate(Done done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::string LocalPlayerName() const override;
    void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
    void LoadScores(const std::string& leaderboardId, int maxCount, std::function<void(LeaderboardPage)> done) override;
    void Flush() override { worker_->WaitIdle(); }

    const std::string& serverUrl() const { return base_; }

private:
    // Worker thread only.
    bool SignIn();
    bool CheckKeptSignIn();
    bool Register();
    std::string Authorization() const { return "Authorization: Bearer " + token_; }
    std::string BoardUrl(const std::string& leaderboardId) const;
    void Fail(const std::string& what, const HttpResponse& r) const;
    void SetPlayerName(const std::string& name);

    const OnlineGameServicesSettings settings_;
    const std::string base_;
    std::string playerId_, token_;
    mutable std::mutex nameMutex_;
    std::string playerName_;
    std::atomic<bool> authenticated_{false};
    HttpClient http_;
    std::unique_ptr<WorkerThread> worker_;  // last: it stops first, before the client goes
};

}  // namespace af
