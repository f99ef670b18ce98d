// The start of a run: the stage from the handoff record, the double-score choice, the checkpoint, the
// stage label, the state, the music pitch, and the first wave enemy on the very first frame.
#include <gtest/gtest.h>

#include "run/RunFixture.h"

namespace af::test {
namespace {

class RunStartTest : public RunFixture {};

TEST_F(RunStartTest, ReadsStageAndDoubleScoreOnTheFirstFrame) {
    struct Case {
        int stage;
        int adsCount;  // runs left with double score in the store
        const char* label;
        int multiplier;
    };
    const Case cases[] = {
        {4, 0, "Stage : 4", 1},
        {9, 3, "Stage : 9", 2},
        {1234, 1, "Stage : 1,234", 2},
        {1, -2, "Stage : 1", 1},  // a count below zero is no double score
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        store.SetInt("scoreMultiplierAdsCount", c.adsCount);
        Open(c.stage);
        EXPECT_EQ(run->level, 0) << "nothing is read before the first frame";
        Frame();
        EXPECT_EQ(run->level, c.stage);
        EXPECT_EQ(run->checkpointTemp, c.stage);
        EXPECT_EQ(ui->levelUIText->text, c.label);
        EXPECT_EQ(run->scoreAdsMultiplier, c.multiplier);
        EXPECT_EQ(ui->scoreAdsMultiplierGO->activeSelf(), c.multiplier == 2);
        EXPECT_EQ(ui->playWithAdsButton->activeSelf(), c.multiplier == 1);
        EXPECT_EQ(run->gameState, GameState::PLAY);
        EXPECT_EQ(Music().pitch(), 1.0f);
        EXPECT_EQ(run->vignette, &volume->vignette);
        EXPECT_EQ(GameManager::singleton.get(), run);
        EXPECT_EQ(store.GetInt("scoreMultiplierAdsCount", 0), c.adsCount) << "a run start does not use one up";
    }
}

TEST_F(RunStartTest, TheFirstWaveEnemyIsClonedOnTheFirstFrameAroundTheShip) {
    shipAt = {5, -3, 0};
    Open(1);
    EXPECT_TRUE(Enemies().empty());
    // Draw order on the first frame: spawn-rate ramp wait, variety ramp wait, wave kind, quadrant; then
    // the spawn point's two distances and the wave pause.
    engine.random.ScriptInts({5, 20, 0, 3});
    engine.random.ScriptFloats({16, 24, 1});
    Frame();
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->name, "kind0");
    Vector3 p = enemies[0]->transform.position();
    EXPECT_FLOAT_EQ(p.x, 5 - 16.f);
    EXPECT_FLOAT_EQ(p.y, -3 - 24.f);
    EXPECT_FLOAT_EQ(p.z, 1);
    EXPECT_EQ(enemies[0]->transform.rotationZ(), 0);
}

TEST_F(RunStartTest, AReopenedSceneInstallsItsOwnRunController) {
    Start(3);
    Ref<GameManager> first(run);
    Open(7);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(GameManager::singleton.get(), run);
    EXPECT_EQ(run->level, 7);
    EXPECT_EQ(UIManager::instance.get(), ui);
    EXPECT_EQ(AudioManager::singleton.get(), sound);
}

}  // namespace
}  // namespace af::test
