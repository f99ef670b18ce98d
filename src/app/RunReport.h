#pragma once
// What `--report` prints when the program ends: for each run the program saw (a run begins with each
// opening of the gameplay scene) its stages, score, kills, coins and lives lost, the totals over all
// runs, and how long the frames took. It watches the game from the outside: after every frame it reads
// the run controller, and it times the whole frame from one frame's end to the next.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/FrameTimeHistogram.h"
#include "app/RunReportBosses.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "run/EndOfRun.h"
#include "run/GameState.h"

namespace af {

class GameManager;

class RunReport : public EngineSystem {
public:
    explicit RunReport(Engine& engine);

    struct Run {
        int startStage = 0;
        int stageReached = 0;
        int64_t score = 0;
        int kills = 0;
        int bossKills = 0;
        int coins = 0;  // collected in the run
        int livesLost = 0;
        // Each lost life: seconds into the run and the stage it was lost at.
        struct LifeLost {
            double at = 0;
            int stage = 0;
        };
        std::vector<LifeLost> lifeLosses;
        bool gameOver = false;
        double startedAt = 0, seconds = 0;  // game time
        int checkpoint = 0;                 // the stage a restart of this run opens at
        double gameOverAt = -1;             // game time of the game over (-1: none)
        // The end of the run, once it is banked: what went into the store and what the game over showed.
        EndOfRun end;
        std::vector<BossMet> bosses;
    };
    struct FrameTimes {
        double meanMs = 0, p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;
    };

    // Shown in the report as given (the program's seed, say).
    uint64_t seed = 0;

    void EndFrame(Engine&) override;

    const std::vector<Run>& runs() const { return runs_; }
    uint64_t frames() const { return frameCount_; }
    // Nearest-rank percentiles of the frame times seen so far (in milliseconds, to the microsecond).
    FrameTimes frameTimes() const;
    // Coins the saved progress gained since the report began (what game overs banked).
    int coinsBanked() const;
    int gameOvers() const;

    void WriteJson(std::ostream& out) const;
    std::string Json() const;

    // Tests feed frame times by hand; a live report measures them itself.
    void AddFrameTime(double milliseconds) { frameMs_.Add(milliseconds); }
    bool measureFrames = true;

private:
    void Observe(GameManager& run);

    Engine& engine_;
    std::vector<Run> runs_;
    Ref<GameManager> watching_;
    GameState lastState_ = GameState::PLAY;
    bool started_ = false;
    FrameTimeHistogram frameMs_;  // fixed size however long the run
    uint64_t frameCount_ = 0;
    std::chrono::steady_clock::time_point lastEnd_;
    double realSeconds_ = 0;
    int coinsAtStart_ = 0;
};

// Makes the engine's report; add it after the renderer so its frame times include drawing.
RunReport& InstallRunReport(Engine& engine, uint64_t seed);

}  // namespace af
