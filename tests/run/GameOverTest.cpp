// The end of a run: banking into the store (once, whichever way the run is left), the panel and its
// count-up in game time, the galaxy map choice, the high score and its post, restart at the checkpoint,
// the way back to the menu through the loading scene, and the double-score offer with its overlay.
#include <gtest/gtest.h>

#include <limits>

#include "content/scenes/LoadingScene.h"
#include "player/ShootBullet.h"
#include "progress/SceneNumbers.h"
#include "platform/gameservices/GameServices.h"
#include "run/RunFixture.h"
#include "services/AdsManager.h"
#include "services/GameService.h"
#include "support/ScriptedAdNetwork.h"
#include "support/ScriptedGameServicesProvider.h"

namespace af::test {
namespace {

// A store that can refuse its transactions, as a full disk or a locked file would.
class RefusingStore : public MemorySettingsStore {
public:
    // While true, Transaction returns false without running its body, so nothing written inside
    // the body reaches the store. Reads and writes outside a transaction still work, which lets a
    // test prepare and inspect the store as usual.
    bool refuse = false;
    bool Transaction(const std::function<void()>& body) override {
        return refuse ? false : MemorySettingsStore::Transaction(body);
    }
};

class GameOverTest : public RunFixture {
protected:
    // The members are already constructed when this body runs, so the address of `refusing` and
    // the shared leaderboard are valid here. The persistent objects come last, once the store, the
    // scenes and the leaderboard provider are in place.
    GameOverTest() {
        PlayerPrefs::SetBackend(&refusing);
        engine.RegisterScene(scenes::kLoading, scenes::kLoadingName, BuildLoadingScene);
        engine.RegisterScene(scenes::kMainMenu, scenes::kMainMenuName, [](Engine& e) { e.CreateGameObject("Menu"); });
        GameServices::InstallProvider(leaderboard);
        EnsurePersistentObjects(engine);
    }
    // The provider is installed globally, so it is taken out again before the next test starts.
    ~GameOverTest() override { GameServices::InstallProvider(nullptr); }

    // The scores the leaderboard service reported.
    std::vector<int64_t> Posted() const {
        std::vector<int64_t> scores;
        // The board id is dropped: the tests compare the scores and how many were reported.
        for (auto& [score, board] : leaderboard->reports) scores.push_back(score);
        return scores;
    }

    // A run at `stage` that has scored, killed and collected this much when its ship is lost.
    void PlayAndLose(int stage, int64_t score, int kills, int coins) {
        // The counters are set after Start and no frame runs before GameOver, so the banking sees
        // exactly these figures and the caller continues at the very moment of the game over.
        Start(stage);
        run->score = score;
        run->totalEnemyKills = kills;
        run->in_Game_Money = coins;
        run->GameOver();
    }
    // Reads the label on the panel, which lags behind the store during the count-up; Coins() below
    // reads the saved balance.
    std::string Total() const { return ui->totalMoney->text; }
    int Coins() const { return refusing.GetInt("coins", 0); }

    RefusingStore refusing;
    ScriptedAdNetworkScope network;
    std::shared_ptr<ScriptedGameServicesProvider> leaderboard = std::make_shared<ScriptedGameServicesProvider>();
};

TEST_F(GameOverTest, BanksTheRunAndCountsTheRewardUpInThreeTimedSteps) {
    refusing.SetInt("coins", 5);
    // The reward is 30 for the score (1000 * 0.03), 12 for the kills and 40 for the coins
    // collected, 82 in all, added to the 5 already saved.
    PlayAndLose(3, 1000, 12, 40);
    // Banked at once, before any of the count-up is shown.
    EXPECT_EQ(Coins(), 5 + 82);
    EXPECT_EQ(refusing.GetInt("enemyKill", 0), 12);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    EXPECT_EQ(refusing.GetInt("highestLevelPlayed", 1), 3);
    EXPECT_EQ(refusing.GetInt("highestLevelPlayable", 1), 3);
    EXPECT_EQ(run->gameState, GameState::GAMEOVER);
    EXPECT_TRUE(hud.deadScreen->activeSelf());
    EXPECT_EQ(ui->hi_ScoreUI->text, "Hi-Score : 1,000");
    EXPECT_EQ(ui->currentScoreUI->text, "Score : 1,000");
    EXPECT_EQ(ui->scoreBonus->text, "30");
    EXPECT_EQ(ui->killBonus->text, "12");
    EXPECT_EQ(ui->coinBonus->text, "40");
    EXPECT_FLOAT_EQ(Music().pitch(), 0.5f);
    EXPECT_EQ(refusing.GetInt("AM_PlayerDeadCount", 0), 1);
    EXPECT_FALSE(run->endOfRun.interstitialShown) << "no interstitial has loaded";

    // Shots still in flight after the game over add to the run's counters; the panel shows what was paid.
    run->score += 5000;
    run->totalEnemyKills += 7;
    run->in_Game_Money += 3;
    // No frame has run since GameOver, so this is its game time and the steps below are measured
    // from it.
    const double over = engine.time.time;
    // The totals are cumulative: 0 + 30 = 30, then 30 + 12 = 42, then 42 + 40 = 82.
    struct Step {
        double at;
        const char* before;
        const char* after;
    } steps[] = {{1.75, "0", "30"}, {2.25, "30", "42"}, {2.95, "42", "82"}};
    for (const Step& s : steps) {
        // Stops one frame short of the step, where the old total must still show; the second wait
        // then reaches the step itself. The 1e-6 absorbs rounding in the summed frame times.
        RunUntil([&] { return engine.time.time - over >= s.at - kFrame - 1e-6; }, 5);
        EXPECT_EQ(Total(), s.before) << "just before " << s.at << " s";
        RunUntil([&] { return engine.time.time - over >= s.at - 1e-6; }, 5);
        EXPECT_EQ(Total(), s.after) << "at " << s.at << " s";
    }
    EXPECT_TRUE(run->endOfRun.countUpDone);
    EXPECT_EQ(run->endOfRun.coinsBanked, 82);
    RunFor(10);
    EXPECT_EQ(Coins(), 5 + 82) << "the count-up is display only";
}

TEST_F(GameOverTest, AnInterstitialOnScreenHoldsTheCountUpUntilItCloses) {
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fill;
    // With two losses already counted, this one is the third: it shows the interstitial and sets
    // the count back to 0. In the test above the count went from nothing to 1.
    refusing.SetInt("AM_PlayerDeadCount", 2);
    PlayAndLose(1, 1000, 12, 40);
    EXPECT_TRUE(run->endOfRun.interstitialShown);
    EXPECT_EQ(refusing.GetInt("AM_PlayerDeadCount", -1), 0);
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    // With timeScale at 0 these frames add no game time, so even 600 of them do not bring the
    // first step at 1.75 s any closer.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(Total(), "0") << "the count-up waits while the game is frozen";
    network->Shown(AdFormat::Interstitial).back()->NotifyClosed();
    Frame();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    // Three seconds of game time cover the last step at 2.95 s, whether or not the frame above
    // already counted.
    RunFor(3);
    EXPECT_EQ(Total(), "82");
}

TEST_F(GameOverTest, TheScoreBonusIsTruncatedFloatArithmetic) {
    struct Case {
        // The fraction is cut off, not rounded: 33 * 0.03 = 0.99 gives 0 and 34 * 0.03 = 1.02
        // gives 1. Single precision matters for 1000: 0.03f lies slightly below 0.03, and the
        // float product rounds to 30, where a double product would be cut to 29. A product beyond
        // int32_t stops at its largest value.
        int64_t score;
        int32_t bonus;
    } cases[] = {{1000, 30}, {33, 0}, {34, 1}, {0, 0}, {123456789, 3703703},
                 {std::numeric_limits<int64_t>::max(), std::numeric_limits<int32_t>::max()}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::ScoreBonusOf(c.score, 0.03f), c.bonus) << c.score;
}

TEST_F(GameOverTest, AScoreOf33PaysNoScoreBonus) {
    PlayAndLose(1, 33, 2, 1);
    EXPECT_EQ(ui->scoreBonus->text, "0");
    // The score adds 0, the kills 2 and the coin 1.
    EXPECT_EQ(Coins(), 3);
}

TEST_F(GameOverTest, CountersThatWouldOverflowStopAtTheLargestBalance) {
    // Leaves room for 10 more coins while the run pays 82, so a plain 32-bit addition would
    // overflow.
    refusing.SetInt("coins", std::numeric_limits<int32_t>::max() - 10);
    PlayAndLose(1, 1000, 12, 40);
    EXPECT_EQ(Coins(), std::numeric_limits<int32_t>::max());
}

TEST_F(GameOverTest, ANegativeShareBanksNothingAndNeverLowersTheSavedTotals) {
    refusing.SetInt("coins", 500);
    refusing.SetInt("enemyKill", 20);
    Start(1);
    run->score = 1000;  // a bonus of 30
    // Each negative counter must count as zero on its own. Summing them first would give 500 + 30
    // - 7 - 400 = 123, and the kills would lower the saved 20 to 13.
    run->totalEnemyKills = -7;
    run->totalBossKills = -1;
    run->in_Game_Money = -400;
    run->GameOver();
    EXPECT_EQ(Coins(), 530);
    EXPECT_EQ(refusing.GetInt("enemyKill", 0), 20);
    EXPECT_EQ(refusing.GetInt("bossKill", 0), 0);
}

TEST_F(GameOverTest, ANewGalaxyMapIsChosenEveryHundredStages) {
    struct Case {
        // Four maps take turns: 301 gives map 3, 400 is back at 0 and 501 gives 1. The boundaries
        // are not alike: 100 still belongs to map 0, while 200 already gives map 2.
        int playable;
        int map;
    } table[] = {{1, 0}, {99, 0}, {100, 0}, {101, 1}, {199, 1}, {200, 2}, {301, 3}, {400, 0}, {499, 0}, {501, 1}};
    for (const Case& c : table) EXPECT_EQ(GameManager::GalaxyMapFor(c.playable), c.map) << c.playable;

    // Going from 96 to 101 enters a new map, so the map is stored and its unlock is flagged. Going
    // from 96 to 100 stays on map 0, and so does 420 to 450, so neither raises the flag.
    struct Run {
        int storedPlayable, checkpoint;
        int map, unlock;
    } runs[] = {{96, 101, 1, 1}, {96, 100, 0, 0}, {420, 450, 0, 0}};
    for (const Run& r : runs) {
        SCOPED_TRACE(r.checkpoint);
        // The cases share the same keys; without this the first case's map and unlock flag would
        // still be there for the next two.
        refusing.DeleteAll();
        refusing.SetInt("highestLevelPlayable", r.storedPlayable);
        Start(r.checkpoint);
        run->GameOver();
        EXPECT_EQ(refusing.GetInt("highestLevelPlayable", 1), r.checkpoint);
        EXPECT_EQ(refusing.GetInt("currentMapId", 0), r.map);
        EXPECT_EQ(refusing.GetInt("showUnlockMap", 0), r.unlock);
    }
}

TEST_F(GameOverTest, ANewBestIsStoredAsDigitsAndPostedOnceAnEqualScoreNeither) {
    PlayAndLose(1, 1234567, 0, 0);
    // The store holds plain digits, while the panel shows the same number with thousands
    // separators.
    EXPECT_EQ(refusing.GetString("highScore", ""), "1234567");
    EXPECT_EQ(ui->hi_ScoreUI->text, "Hi-Score : 1,234,567");
    ASSERT_EQ(Posted(), std::vector<int64_t>{1234567});
    EXPECT_TRUE(run->endOfRun.newHighScore);
    run->BackToMenu();  // leaving for the menu banks nothing more and posts nothing more
    Frame();
    EXPECT_EQ(Posted().size(), 1u);

    // Equal to the stored best (written with a leading zero, so a rewrite would show).
    refusing.SetString("highScore", "01234567");
    PlayAndLose(1, 1234567, 0, 0);
    EXPECT_EQ(refusing.GetString("highScore", ""), "01234567");
    EXPECT_EQ(Posted().size(), 1u);
    // A new best has to be greater than the stored one; a tie leaves the text, the leaderboard and
    // this flag alone.
    EXPECT_FALSE(run->endOfRun.newHighScore);
    EXPECT_EQ(ui->hi_ScoreUI->text, "Hi-Score : 1,234,567");
}

TEST_F(GameOverTest, RestartOpensTheNextRunAtTheCheckpointWithoutTheLoadingScene) {
    struct Case {
        int start;
        bool beatBoss;
        int next;
    } cases[] = {{5, true, 6}, {3, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Start(c.start);
        // The Ref turns false once the controller is destroyed, so it can tell whether the scene
        // was replaced, where the raw `run` pointer would be left dangling.
        Ref<GameManager> old(run);
        run->RestartGame();
        Frame();
        EXPECT_TRUE(old) << "outside the game over a restart does nothing";
        if (c.beatBoss) {
            run->BossHasBeenKilled();  // the boss of stage 5: its slow motion is still on at the game over
            Frame();
            ASSERT_LT(engine.time.timeScale, 1.0f);
        }
        run->GameOver();
        run->RestartGame();
        // Both time values must be normal again as soon as RestartGame returns, before the new
        // scene opens, or the boss's slow motion would carry over into the next run.
        EXPECT_EQ(engine.time.timeScale, 1.0f);
        EXPECT_FLOAT_EQ(engine.time.fixedDeltaTime, 0.02f);
        Frame();
        // Checked on the first frame after the restart, so a detour through the loading scene
        // would be seen here. The old controller's end and the new one's level are checked a frame
        // later.
        EXPECT_EQ(engine.activeSceneIndex(), scenes::kGameplay);
        Frame();
        EXPECT_FALSE(old);
        ASSERT_TRUE(GameManager::singleton);
        EXPECT_EQ(GameManager::singleton->level, c.next);
        if (c.beatBoss) {
            EXPECT_EQ(refusing.GetInt("highestLevelPlayable", 1), 6) << "the checkpoint is the new start";
        }
    }
}

TEST_F(GameOverTest, TheLastDoubleScoreRunIsUsedUpAndTheOfferComesBack) {
    // One doubled run is left: Start gives it the multiplier of 2 and hides the offer, and the
    // game over spends it, taking the count to 0 and the multiplier back to 1.
    refusing.SetInt("scoreMultiplierAdsCount", 1);
    Start(1);
    EXPECT_EQ(run->scoreAdsMultiplier, 2);
    EXPECT_FALSE(ui->playWithAdsButton->activeSelf());
    run->GameOver();
    EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", -1), 0);
    EXPECT_EQ(run->scoreAdsMultiplier, 1);
    run->RestartGame();
    Frames(2);
    // The restart replaced the controller and its interface, so both are fetched again through
    // their static pointers.
    GameManager* next = GameManager::singleton.get();
    EXPECT_EQ(next->scoreAdsMultiplier, 1);
    EXPECT_TRUE(UIManager::instance->playWithAdsButton->activeSelf());
}

TEST_F(GameOverTest, ARestartDuringTheCountUpFindsTheCoinsBanked) {
    PlayAndLose(1, 1000, 12, 40);
    // One second is before the first step at 1.75 s, so the label still shows 0 although the 82
    // coins are already stored.
    RunFor(1.0);
    EXPECT_EQ(Total(), "0");
    run->RestartGame();
    Frames(2);
    EXPECT_EQ(Coins(), 82);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    // Long enough for the old count-up to have passed its last step at 2.95 s, had it survived the
    // restart.
    RunFor(5);
    EXPECT_EQ(Coins(), 82) << "the closed run's count-up went with its scene";
}

TEST_F(GameOverTest, TheMenuPathPassesTwoAndAHalfSecondsOfLoadingAndBanksOnce) {
    refusing.SetInt("scoreMultiplierAdsCount", 3);
    PlayAndLose(1, 1000, 12, 40);
    RunFor(3);
    // The loading scene's wait is measured in game time, so BackToMenu has to set the scale back
    // to 1; left at 0, the menu would not be reached.
    engine.time.timeScale = 0;  // as the pause or an advertisement leaves it
    run->BackToMenu();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(ApplicationManager::GetInstance()->loadTarget, LoadTarget::MainMenu);
    Frame();
    ASSERT_EQ(engine.activeSceneIndex(), scenes::kLoading);
    const double opened = engine.time.time;
    const double arrived = RunUntil([&] { return engine.activeSceneIndex() == scenes::kMainMenu; }, 5);
    // The tolerance is one frame, because the change of scene can only be seen on a frame
    // boundary.
    EXPECT_NEAR(arrived - opened, 2.5, kFrame + 1e-6);
    // Banked by the game over only, which also took the run's double-score run: the way to the menu
    // takes none more.
    EXPECT_EQ(Coins(), 82);
    EXPECT_EQ(refusing.GetInt("enemyKill", 0), 12);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", -1), 2);
}

TEST_F(GameOverTest, LeavingForTheMenuFromThePauseBanksTheRunInProgress) {
    refusing.SetInt("scoreMultiplierAdsCount", 3);
    Start(4);
    run->score = 200;
    run->totalEnemyKills = 3;
    run->in_Game_Money = 7;
    run->PauseGame(true);
    ASSERT_EQ(engine.time.timeScale, 0.0f);
    // No game over came first, so this call does the banking itself: 200 * 0.03 = 6 for the score,
    // 3 for the kills and 7 for the coins, 16 in all. It also spends one doubled run, from 3 to 2.
    run->BackToMenu();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(Coins(), 6 + 3 + 7);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    EXPECT_EQ(refusing.GetInt("highestLevelPlayed", 1), 4);
    EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", -1), 2) << "the run left was a doubled run";
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kLoading);
}

TEST_F(GameOverTest, ClosingTheProgramBanksARunInProgress) {
    Start(4);
    run->score = 200;
    run->totalEnemyKills = 3;
    run->in_Game_Money = 7;
    // The checkpoint is ahead of the starting stage 4, so the stored 6 can only have come from it.
    run->checkpointTemp = 6;
    // No frame follows, so the banking, the high score and its post must all be finished when this
    // call returns.
    engine.NotifyApplicationQuit();
    EXPECT_EQ(Coins(), 6 + 3 + 7);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    EXPECT_EQ(refusing.GetInt("highestLevelPlayable", 1), 6) << "the checkpoint reached is kept";
    EXPECT_EQ(refusing.GetString("highScore", "0"), "200");
    EXPECT_EQ(Posted(), std::vector<int64_t>{200});
}

TEST_F(GameOverTest, ClosingTheProgramAfterTheGameOverBanksNothingMore) {
    PlayAndLose(1, 1000, 12, 40);
    // The run was banked at the game over, so quitting must not add the 82 coins, the game played
    // or the post a second time.
    engine.NotifyApplicationQuit();
    EXPECT_EQ(Coins(), 82);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(GameOverTest, ARefusedBankingLeavesTheStoreUntouchedAndIsTriedAgainOnLeaving) {
    // The banking goes through one transaction, so a refusal loses the coins and the game count
    // together rather than half of them. The run stays unbanked, which lets BackToMenu try again
    // below.
    refusing.refuse = true;
    PlayAndLose(1, 1000, 12, 40);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 0);
    EXPECT_TRUE(Logged("could not be banked"));
    EXPECT_TRUE(Posted().empty()) << "a best the store did not take is not posted";
    refusing.refuse = false;
    run->BackToMenu();
    EXPECT_EQ(Coins(), 82);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
    EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(GameOverTest, TheGameOverPutsTheWeaponValuesBackAndStopsTheSpawning) {
    Start(1);
    // These values are static and outlive the run's scene. They are moved off their starting
    // values so that the reset to 3 and 1 shows.
    ShootBullet::fireRate = 9;
    ShootBullet::damage = 4;
    run->GameOver();
    EXPECT_EQ(ShootBullet::fireRate, 3.0f);
    EXPECT_EQ(ShootBullet::damage, 1.0f);
    const size_t enemies = Enemies().size();
    RunFor(40);
    EXPECT_EQ(Enemies().size(), enemies) << "no wave or mini-boss after the game over";
    run->GameOver();  // a second call starts no second sequence
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1);
}

// ---------------------------------------------------------------- the double-score offer

class DoubleScoreOfferTest : public GameOverTest {
protected:
    // Ends a run at stage 2 with a small score: the offer is made from the game over panel.
    void Lose() { PlayAndLose(2, 500, 1, 1); }
    enum class Overlay { Hidden, Waiting, Failed };
    Overlay State() const {
        // The root decides whether anything shows. Below it exactly one of the two panels must be
        // active; both or neither is reported as a failure from any test that asks for the state.
        if (!ui->loadingAdRoot->activeSelf()) return Overlay::Hidden;
        EXPECT_NE(ui->loadingAd->activeSelf(), ui->failToLoad->activeSelf());
        return ui->loadingAd->activeSelf() ? Overlay::Waiting : Overlay::Failed;
    }
    // The events are static and outlive a run, so handlers left behind would be counted here. A
    // pending offer holds one on each event, 3 in all; a finished one holds 0.
    static size_t Subscribers() {
        return AdsManager::DoubleScoreRewardedAdEarnedReward.subscriberCount() +
               AdsManager::DoubleScoreRewardedAdFailedToLoad.subscriberCount() +
               AdsManager::DoubleScoreRewardedAdClosed.subscriberCount();
    }
};

TEST_F(GameOverTest, WithoutAnAdsManagerTheOfferFailsAtOnce) {
    PlayAndLose(1, 10, 0, 0);
    engine.Destroy(AdsManager::instance->gameObject);
    // Destruction takes effect with the frame, so the instance is checked after it.
    Frame();
    ASSERT_FALSE(AdsManager::instance);
    run->WatchAdsGetDoubleScore();
    EXPECT_TRUE(ui->loadingAdRoot->activeSelf());
    EXPECT_TRUE(ui->failToLoad->activeSelf());
    EXPECT_FALSE(ui->loadingAd->activeSelf());
}

TEST_F(DoubleScoreOfferTest, TheOverlayGoesWaitingFailedAndHidden) {
    Lose();
    EXPECT_EQ(State(), Overlay::Hidden);
    run->WatchAdsGetDoubleScore();
    EXPECT_EQ(State(), Overlay::Waiting);
    // Raised directly on the event, without the ad network, so the handlers answer within this
    // call and no frame is needed.
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Raise();
    EXPECT_EQ(State(), Overlay::Failed);
    EXPECT_EQ(AdsManager::DoubleScoreRewardedAdClosed.subscriberCount(), 1u) << "the closed handler stays";
    EXPECT_EQ(AdsManager::DoubleScoreRewardedAdEarnedReward.subscriberCount(), 0u);
    // A retry has to subscribe again, since the failure dropped the reward handler.
    run->RetryWatchingAdsButton();
    EXPECT_EQ(State(), Overlay::Waiting);
    AdsManager::DoubleScoreRewardedAdClosed.Raise();
    EXPECT_EQ(State(), Overlay::Hidden);
    EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", 0), 0) << "nothing granted";
}

TEST_F(DoubleScoreOfferTest, AHandlerSubscribedAgainRunsOnceAndNoneOutlivesItsRun) {
    Lose();
    run->WatchAdsGetDoubleScore();
    // Each retry subscribes while the earlier handlers are still there. The count must stay at 3;
    // adding them without a check would give 9 after two retries.
    run->RetryWatchingAdsButton();
    run->RetryWatchingAdsButton();
    EXPECT_EQ(Subscribers(), 3u);
    AdsManager::DoubleScoreRewardedAdClosed.Raise();
    run->RestartGame();
    Frames(2);
    EXPECT_EQ(Subscribers(), 0u) << "the closed run's handlers are dropped";
    // Notifications after the run controller is gone reach nothing (and touch nothing of the new run).
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Raise();
    AdsManager::DoubleScoreRewardedAdEarnedReward.Raise();
    EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", 0), 0);
    EXPECT_EQ(State(), Overlay::Hidden);
}

// CANCEL gives up a wait the network never answers, CLOSE ends a failure; either way the offer is over:
// no handler is left to answer a late notification, and a late reward grants nothing.
TEST_F(DoubleScoreOfferTest, CancelAndCloseEndTheOfferWithNoHandlerLeft) {
    for (const bool failFirst : {false, true}) {
        SCOPED_TRACE(failFirst ? "close after a failure" : "cancel while waiting");
        Lose();
        Ref<GameManager> current(run);
        run->WatchAdsGetDoubleScore();
        std::shared_ptr<Advertisement> ad = network->LastLoaded(AdFormat::Rewarded);
        ASSERT_TRUE(ad);
        // Only the second pass fails the load, so Cancel is tried once from the waiting overlay
        // and once from the failed one.
        if (failFirst) ad->NotifyFailedToLoad("No fill.");
        Frames(2);
        ASSERT_EQ(State(), failFirst ? Overlay::Failed : Overlay::Waiting);
        run->CancelWatchingAdsButton();
        EXPECT_EQ(State(), Overlay::Hidden);
        EXPECT_EQ(Subscribers(), 0u);
        if (!failFirst) {
            EXPECT_TRUE(ad->destroyed()) << "a cancelled load never shows";
        }
        // Late notifications, sent after the offer has ended. The two frames that follow give a
        // wrongly started restart time to replace the controller, which `current` would show.
        AdsManager::DoubleScoreRewardedAdEarnedReward.Raise();
        AdsManager::DoubleScoreRewardedAdClosed.Raise();
        Frames(2);
        EXPECT_TRUE(current) << "no restart";
        EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", 0), 0);
    }
}

TEST_F(DoubleScoreOfferTest, AnAdvertisementAlreadyLoadedIsNotCancelled) {
    Lose();
    run->WatchAdsGetDoubleScore();
    std::shared_ptr<Advertisement> ad = network->LastLoaded(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    ad->NotifyLoaded();
    // Once the advertisement is loaded a cancel is ignored: the overlay keeps waiting, the
    // advertisement is kept and all three handlers stay.
    run->CancelWatchingAdsButton();  // in the same frame, before its card is up
    EXPECT_EQ(State(), Overlay::Waiting);
    EXPECT_FALSE(ad->destroyed());
    EXPECT_EQ(Subscribers(), 3u) << "its reward is still honoured";
}

TEST_F(DoubleScoreOfferTest, TheRewardGrantsThreeRunsAndRestartsWithDoubleScore) {
    Lose();
    Ref<GameManager> old(run);
    // The run began at stage 2, so the new run's level of 6 shows that the restart uses the
    // checkpoint.
    run->checkpointTemp = 6;
    run->WatchAdsGetDoubleScore();
    // The reward handler does everything in this call: it drops the three handlers, stores 3
    // doubled runs, sets the activation flag and asks for the restart.
    AdsManager::DoubleScoreRewardedAdEarnedReward.Raise();
    EXPECT_EQ(Subscribers(), 0u);
    EXPECT_EQ(refusing.GetInt("scoreMultiplierAdsCount", 0), 3);
    EXPECT_TRUE(ApplicationManager::GetInstance()->scoreMultiplierActivated);
    // No handler is left by now, so this close cannot disturb the restart already under way.
    AdsManager::DoubleScoreRewardedAdClosed.Raise();  // the close that follows the reward
    Frames(2);
    GameManager* next = GameManager::singleton.get();
    EXPECT_FALSE(old);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->level, 6);
    // The new run is doubled from its start; the stored count is spent when a run is banked, as
    // the tests above show.
    EXPECT_EQ(next->scoreAdsMultiplier, 2);
    EXPECT_EQ(refusing.GetInt("gamePlay", 0), 1) << "the restart banks nothing more";
}

}  // namespace
}  // namespace af::test
