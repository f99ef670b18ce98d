// The end-of-program report: runs told apart by each opening of the gameplay scene, lives counted from
// the run's state changes, totals over the runs, frame-time percentiles, and the JSON it prints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/RunReport.h"
#include "bosses/BossController.h"
#include "platform/core/Engine.h"
#include "run/GameManager.h"
#include "services/AdsManager.h"

namespace af {
namespace {

class ReportFixture : public ::testing::Test {
protected:
    ReportFixture() : report(InstallRunReport(engine, 17)) { report.measureFrames = false; }

    // A run controller that is switched off: the test writes its fields between frames.
    GameManager* OpenRun(int stage) {
        if (GameManager* old = GameManager::singleton.get()) Destroy(old->gameObject);
        engine.Step(0.02);
        GameManager* run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
        run->enabled = false;
        run->level = stage;
        return run;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02);
    }
    void Set(GameManager* run, GameState state) {
        run->gameState = state;
        Frames(3);
    }

    Engine engine;
    RunReport& report;
};

TEST_F(ReportFixture, CountsEachRunItsStagesAndTheLivesItLost) {
    GameManager* first = OpenRun(4);
    Frames(2);
    first->level = 6;
    first->score = 12'345;
    first->totalEnemyKills = 40;
    first->in_Game_Money = 77;
    first->totalBossKills = 1;
    Set(first, GameState::DEAD);
    Set(first, GameState::PLAY);
    Set(first, GameState::DEAD);
    Set(first, GameState::PLAY);
    Set(first, GameState::GAMEOVER);
    Frames(5);  // the panel: still one game over

    GameManager* second = OpenRun(5);
    Frames(2);
    second->score = 100;
    second->totalEnemyKills = 3;
    Set(second, GameState::DEAD);

    ASSERT_EQ(report.runs().size(), 2u);
    const RunReport::Run& a = report.runs()[0];
    EXPECT_EQ(a.startStage, 4);
    EXPECT_EQ(a.stageReached, 6);
    EXPECT_EQ(a.livesLost, 3);
    EXPECT_TRUE(a.gameOver);
    EXPECT_EQ(a.score, 12'345);
    const RunReport::Run& b = report.runs()[1];
    EXPECT_EQ(b.startStage, 5);
    EXPECT_EQ(b.livesLost, 1);
    EXPECT_FALSE(b.gameOver);

    const auto j = nlohmann::json::parse(report.Json());
    EXPECT_EQ(j["seed"], 17);
    EXPECT_EQ(j["stageReached"], 6);
    EXPECT_EQ(j["score"], 12'445);
    EXPECT_EQ(j["bestScore"], 12'345);
    EXPECT_EQ(j["kills"], 43);
    EXPECT_EQ(j["bossKills"], 1);
    EXPECT_EQ(j["coins"], 77);
    EXPECT_EQ(j["livesLost"], 4);
    EXPECT_EQ(j["frames"], report.frames());
    EXPECT_EQ(j["runs"].size(), 2u);
    EXPECT_EQ(j["runs"][0]["gameOver"], true);
    EXPECT_TRUE(j.contains("frameTimeMs"));
}

// Bosses are looked for only in a boss stage or while one already met lives: a boss killed in the very
// frame its stage ends is still noted as killed, at that frame.
TEST_F(ReportFixture, ABossKilledAsItsStageEndsIsNotedKilled) {
    GameManager* run = OpenRun(5);
    Frames(2);
    run->isBossStage = true;
    GameObject* shell = engine.CreateGameObject("Boss");
    shell->tag = "Boss";
    auto* boss = shell->AddComponent<BossController>();
    Frames(3);
    boss->isDead = true;
    run->isBossStage = false;
    Frames(1);
    const double killedAt = engine.time.time;
    Frames(3);

    ASSERT_EQ(report.runs().size(), 1u);
    const std::vector<BossMet>& met = report.runs()[0].bosses;
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(met[0].kind, "ship");
    EXPECT_EQ(met[0].stage, 5);
    EXPECT_DOUBLE_EQ(met[0].killedAt, killedAt);
}

TEST_F(ReportFixture, FrameTimePercentilesByNearestRank) {
    for (int ms = 100; ms >= 1; --ms) report.AddFrameTime(ms);
    const RunReport::FrameTimes t = report.frameTimes();
    EXPECT_DOUBLE_EQ(t.meanMs, 50.5);
    EXPECT_DOUBLE_EQ(t.p50Ms, 50);
    EXPECT_DOUBLE_EQ(t.p90Ms, 90);
    EXPECT_DOUBLE_EQ(t.p99Ms, 99);
    EXPECT_DOUBLE_EQ(t.maxMs, 100);
    const auto j = nlohmann::json::parse(report.Json());
    EXPECT_EQ(j["frameTimeMs"]["p90"], 90);
}

TEST_F(ReportFixture, NoRunAtAllStillGivesAReport) {
    Frames(3);
    const auto j = nlohmann::json::parse(report.Json());
    EXPECT_EQ(j["runs"].size(), 0u);
    EXPECT_EQ(j["stageReached"], 0);
    EXPECT_EQ(j["frames"], 3);
    EXPECT_EQ(j["frameTimeMs"]["max"], 0);
    EXPECT_EQ(j["leaderboard"]["online"], false);
    EXPECT_EQ(j["leaderboard"]["scoresPosted"], 0);
}

TEST_F(ReportFixture, GivesTheProgramsAdvertisementTotals) {
    EXPECT_EQ(nlohmann::json::parse(report.Json())["interstitialsShown"], 0) << "no manager: zeros";
    auto* ads = engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    Frames(1);  // its first frame requests an interstitial
    ads->interstitialsShown = 2;
    ads->adFailures = 3;
    const auto j = nlohmann::json::parse(report.Json());
    EXPECT_EQ(j["interstitialsShown"], 2);
    EXPECT_EQ(j["adRequests"], 1);
    EXPECT_EQ(j["adFailures"], 3);
}

}  // namespace
}  // namespace af
