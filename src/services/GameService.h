#pragma once
// The one long-lived link to the game-services provider: signs the player in once when the program
// starts, posts a new high score to the game's leaderboard and opens the leaderboard screen. Nothing in
// the game waits for these: their outcome is only logged.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class GameService : public Component {
public:
    static Ref<GameService> instance;

    // The id the provider gave the high-score leaderboard (from the game's table of service ids).
    std::string leaderboard_high_score = "leaderboard_high_score";

    void Awake() override;
    void Start() override;

    void PostToLeaderBoard(int64_t newScore);
    void ShowLeaderBoardUI();

    // Posts made since the program started, and those the provider confirmed, for the run report.
    int scoresPosted = 0;
    int scoresAcknowledged = 0;

private:
    bool duplicate_ = false;
};

}  // namespace af
