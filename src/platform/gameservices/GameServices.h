#pragma once
// The game-services platform object: configured, made the active provider of social services, then
// asked to sign the local user in, to report scores and to show a leaderboard. Completion callbacks run
// on the main thread, during a later frame, whatever thread the provider finished on.
//
// The program installs the provider (the local one; an online one in another build). Until then a local
// provider keeping its data in memory answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gameservices/GameServicesProvider.h"

namespace af {

struct GameServicesClientConfiguration {
    bool requestEmail = false;
    bool requestServerAuthCode = false;
    static GameServicesClientConfiguration Default() { return {}; }
};

class GameServices {
public:
    static void InitializeInstance(const GameServicesClientConfiguration& configuration);
    // Makes the initialised platform object the active provider of social services. Main thread.
    static void Activate();
    static bool IsActive();

    static void Authenticate(std::function<void(bool success)> done);
    static bool IsAuthenticated();
    static void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done);
    // Opens the leaderboard screen over the game (it loads the scores, then shows them).
    static void ShowLeaderboardUI(const std::string& leaderboardId);
    static bool leaderboardShowing();

    // The program's provider; nullptr puts the in-memory local one back and deactivates.
    static void InstallProvider(std::shared_ptr<GameServicesProvider> provider);
    static std::shared_ptr<GameServicesProvider> provider();
    // Runs the completions that have arrived (the engine system does this every frame).
    static void RunCompletions();
};

class LeaderboardScreen;

// Delivers completions and hosts the leaderboard screen on an engine. Made by Activate.
class GameServicesSystem : public EngineSystem {
public:
    explicit GameServicesSystem(Engine& engine);
    ~GameServicesSystem() override;
    void BeginFrame(Engine& engine) override;
    LeaderboardScreen& screen() { return *screen_; }

private:
    std::unique_ptr<LeaderboardScreen> screen_;
};

}  // namespace af
