// The run controller's boss stages: what a boss's arrival does (the living enemies die with full rewards,
// the arena closes round the ship, the panel replaces the score, the boss comes 20 to 29 units above),
// and what its kill does (backdrop tint, a new stage and checkpoint, the cues, the stage timer again).
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/BossFixture.h"

namespace af::test {
namespace {

class BossStageTest : public BossFixture {};

TEST_F(BossStageTest, AnArrivalKillsTheLivingEnemiesWithFullRewardsAndClosesTheArenaRoundTheShip) {
    player->transform.localPosition = {7, -3, 0};
    for (int i = 0; i < 10; ++i) MakeEnemy({.scoreValue = 100, .moneyValue = 10, .at = {float(10 + 3 * i), 20, 0}});
    Frame();  // the enemies' first frame: they hear the run from now on
    ASSERT_EQ(Count("Enemy"), 10);
    const int64_t score = run->score;
    const int32_t coins = run->in_Game_Money;

    run->SpawnBoss(0);
    EXPECT_EQ(run->totalEnemyKills, 10);
    // Stage 1: score grows by 1.1 and coins by 1.09 (cut to 10) per kill.
    EXPECT_EQ(run->score - score, 10 * 110);
    EXPECT_EQ(run->in_Game_Money - coins, 10 * 10);
    EXPECT_TRUE(run->isBossStage);
    EXPECT_TRUE(run->bossBorder->activeSelf());
    EXPECT_EQ(run->bossBorder->transform.position(), (Vector3{7, -3, 0}));
    EXPECT_FALSE(hud->scoreUI->gameObject->activeSelf());
    EXPECT_TRUE(hud->bossUI->activeSelf());
    EXPECT_EQ(Played(Sound::BossArrives), 1);
    const std::vector<GameObject*> bosses = engine.FindGameObjectsWithTag("Boss");
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_NE(bosses[0]->GetComponent<BossShip>(), nullptr);
    const Vector3 at = bosses[0]->transform.position();
    EXPECT_EQ(at.x, 7);
    EXPECT_GE(at.y + 3, 20);
    EXPECT_LE(at.y + 3, 29);
    EXPECT_EQ(at.y, std::round(at.y)) << "a whole number of units above the ship";
    Frame();
    EXPECT_EQ(Count("Enemy"), 0);
}

TEST_F(BossStageTest, TheArrivalHeightIsAWholeNumberFromTwentyToTwentyNine) {
    for (int draw : {-100, 100}) {
        engine.random.ClearScript();
        engine.random.ScriptInts({draw});
        run->SpawnBoss(1);
        std::vector<GameObject*> bosses = engine.FindGameObjectsWithTag("Boss");
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_NE(bosses[0]->GetComponent<FinalBoss>(), nullptr);
        EXPECT_EQ(bosses[0]->transform.position().y, draw < 0 ? 20 : 29);
        engine.Destroy(bosses[0]);
        Frame();
    }
}

TEST_F(BossStageTest, AKillTintsTheBackdropDarklyAndOpaquely) {
    run->backgroundColor->color = Color::white();
    for (int kill = 0; kill < 30; ++kill) {
        if (kill == 0) engine.random.ScriptInts({56, 70, 56});
        if (kill == 1) engine.random.ScriptInts({70, 56, 70});
        run->BossHasBeenKilled();
        const Color c = run->backgroundColor->color;
        for (float channel : {c.r, c.g, c.b}) {
            const float byte = channel * 255;
            EXPECT_GE(byte, 55.99f);
            EXPECT_LE(byte, 70.01f);
        }
        EXPECT_EQ(c.a, 1.0f);
        if (kill == 0) { EXPECT_EQ(c, Color::FromRGBA8(56, 70, 56, 255)); }
    }
}

TEST_F(BossStageTest, AfterTheKillAtStageTenTheStageAndCheckpointReadElevenAndTheTimerRunsAgain) {
    struct Case {
        int draw;       // every whole-number draw: the shortest or the longest first raise
        double raise;   // seconds from the end of the sequence to the next raise
    };
    for (Case c : {Case{-1000, 10}, Case{1000, 19}}) {
        SCOPED_TRACE(c.raise);
        run->level = 10;
        run->checkpointTemp = 1;
        run->isBossStage = true;
        run->bossBorder->SetActive(true);
        hud->scoreUI->gameObject->SetActive(false);
        hud->bossUI->SetActive(true);
        audio->calls.clear();
        engine.random.ClearScript();
        for (int i = 0; i < 5000; ++i) engine.random.ScriptInts({c.draw});

        const double killed = engine.time.time;
        run->BossHasBeenKilled();
        EXPECT_FALSE(run->isBossStage);
        EXPECT_EQ(run->level, 11);
        EXPECT_EQ(run->checkpointTemp, 11);
        EXPECT_EQ(run->totalBossKills, c.draw < 0 ? 1 : 2);
        EXPECT_FALSE(run->bossBorder->activeSelf());
        EXPECT_TRUE(hud->scoreUI->gameObject->activeSelf());
        EXPECT_FALSE(hud->bossUI->activeSelf());
        EXPECT_EQ(Played(Sound::BossKilled), 1);
        EXPECT_TRUE(engine.routines.IsRunning(run->spawnEnemyHandle));
        EXPECT_TRUE(engine.routines.IsRunning(run->spawnMiniBossHandle));

        // The cues 0.5 s and 1.5 s into the sequence, then the timer; the slow motion leaves game time
        // running at half speed, and every wait is game time.
        double cue = -1, secondCue = -1, raised = -1;
        while (raised < 0 && engine.time.time - killed < 40) {
            Frame();
            if (cue < 0 && Played(Sound::StageRaiseFirst) == 1) cue = engine.time.time;
            if (secondCue < 0 && Played(Sound::StageRaiseSecond) == 1) secondCue = engine.time.time;
            if (run->level == 12) raised = engine.time.time;
        }
        EXPECT_NEAR(cue - killed, 0.5, 1.5 * kFrame);
        EXPECT_NEAR(secondCue - killed, 1.5, 1.5 * kFrame);
        EXPECT_NEAR(raised - secondCue, c.raise, 1.5 * kFrame);
        run->StopRoutine(run->levelIncreaseHandle);
        run->StopRoutine(run->spawnEnemyHandle);
        run->StopRoutine(run->spawnMiniBossHandle);
    }
}

}  // namespace
}  // namespace af::test
