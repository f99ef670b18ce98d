/*
 * Keeps one registered instance across scene loads and hands sign-in, score posts and the
 * leaderboard screen to the static GameServices calls. Awake settles which instance stays before
 * Start signs in; answers return through callbacks that log the outcome.
 */
#include "services/GameService.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/gameservices/GameServices.h"

namespace af {

Ref<GameService> GameService::instance;

void GameService::Awake() {
    if (instance) {
        // Its scene was opened again: the registered service stays the only one.
        duplicate_ = true;
        engine().Destroy(gameObject);
        return;
    }
    instance.Reset(this);
    engine().DontDestroyOnLoad(gameObject);
}

void GameService::Start() {
    // A duplicate must not initialize and sign in a second time, should its Start still run after
    // Destroy.
    if (duplicate_) return;
    GameServices::InitializeInstance(GameServicesClientConfiguration::Default());
    GameServices::Activate();
    GameServices::Authenticate([](bool success) {
        Debug::Log(success ? "Signed in to game services" : "Failed to log in");
    });
}

void GameService::PostToLeaderBoard(int64_t newScore) {
    ++scoresPosted;
    // The Ref is tested when the answer comes, since the service may be gone by then.
    GameServices::ReportScore(newScore, leaderboard_high_score, [self = Ref<GameService>(this)](bool success) {
        Debug::Log(success ? "New High Score posted to leaderboard" : "failed  to post High Score to leaderboard");
        if (success && self) ++self->scoresAcknowledged;
    });
}

void GameService::ShowLeaderBoardUI() {
    if (!GameServices::IsAuthenticated()) return;
    Debug::Log("Showing the leaderboard");
    GameServices::ShowLeaderboardUI(leaderboard_high_score);
}

}  // namespace af
