// The end of a run: the game over banks the run into the saved progress, chooses the galaxy map, shows
// the game-over panel and counts the coin reward up on it; then the player restarts at the checkpoint,
// returns to the menu, or watches the double-score advertisement and restarts at once.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/settings/PlayerPrefs.h"
#include "run/GameplayLinks.h"
#include "player/ShootBullet.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "progress/SceneNumbers.h"
#include "run/AudioManager.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "services/AdsManager.h"
#include "services/GameService.h"

namespace af {
namespace {

using gameplay::Hud;
using gameplay::SetShown;
using gameplay::SetText;

constexpr double kFirstShareAfter = 1.75, kSecondShareAfter = 0.5, kThirdShareAfter = 0.7;
constexpr int kDoubleScoreRuns = 3;

// Counters are 32-bit in the store and on the panel: a sum that would overflow stops at the largest value
// instead of wrapping into a negative balance.
int32_t SaturatedSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A run only ever adds to the saved totals: a share that came out negative (a counter gone wrong, a
// data value out of range) banks as nothing instead of draining the saved balance.
int32_t Share(int64_t amount) {
    return static_cast<int32_t>(std::clamp<int64_t>(amount, 0, std::numeric_limits<int32_t>::max()));
}

void SetMusicPitch(float pitch) {
    if (AudioSource* source = gameplay::MusicSource()) source->SetPitch(pitch);
}

// A run left for another scene runs at normal speed, whatever the pause or a slow motion left behind.
void RestoreNormalTime(TimeState& time) {
    time.timeScale = 1;
    time.fixedDeltaTime = GameManager::kPhysicsStep * time.timeScale;
}

// One run of double score is used up by each run that ends: by its game over, or by the return to the
// menu from a run still going.
void ConsumeDoubleScoreRun(SaveManager& save) {
    const int left = save.scoreMultiplierAdsCount();
    if (left > 0) save.set_scoreMultiplierAdsCount(left - 1);
}

}  // namespace

int32_t GameManager::ScoreBonusOf(int64_t score, float divider) {
    const float bonus = divider * static_cast<float>(score);
    // A score far beyond any run's reach would not fit the coin counter; it pays the most a balance can hold.
    if (!(bonus < 2147483648.0f)) return bonus > 0 ? std::numeric_limits<int32_t>::max() : 0;
    if (bonus <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(bonus);
}

int GameManager::GalaxyMapFor(int highestLevelPlayable) {
    if (highestLevelPlayable <= 100) return 0;
    return static_cast<int>(std::floor(static_cast<float>(highestLevelPlayable) / 100.f)) % 4;
}

// ---------------------------------------------------------------- banking

void GameManager::SaveProgress() {
    // However the run is left (game over, then the menu; or the menu from the pause panel), its counters
    // go into the store once: a second banking would count the coins, kills and the run itself twice.
    if (endOfRun.banked) return;
    SaveManager* save = SaveManager::GetInstance();
    if (!save) {
        Debug::Log("GameManager: no saved progress store; the run is not banked");
        return;
    }
    const int32_t bonus = ScoreBonusOf(score, scoreDivider);
    int32_t banked = 0;
    bool newBest = false;
    // One atomic change: a run that is cut off (the program killed, a disk error) is banked wholly or not
    // at all, and the reads see the store as it is at this moment.
    const bool committed = PlayerPrefs::Transaction([&] {
        banked = SaturatedSum(SaturatedSum(Share(in_Game_Money), Share(totalEnemyKills)), Share(bonus));
        save->set_coins(SaturatedSum(save->coins(), banked));
        save->set_totalEnemyKills(SaturatedSum(save->totalEnemyKills(), Share(totalEnemyKills)));
        save->set_totalBossKills(SaturatedSum(save->totalBossKills(), Share(totalBossKills)));
        save->set_totalGameplay(SaturatedSum(save->totalGameplay(), 1));
        if (save->highestLevelPlayable() < checkpointTemp) save->set_highestLevelPlayable(checkpointTemp);
        if (save->highestLevelPlayed() < level) save->set_highestLevelPlayed(level);
        newBest = save->highScoreValue() < score;
        if (newBest) save->set_highScore(std::to_string(score));
    });
    if (!committed) {
        Debug::Log("GameManager: the run could not be banked; it will be tried again when the run is left");
        return;
    }
    endOfRun.banked = true;
    endOfRun.score = score;
    endOfRun.bossKills = totalBossKills;
    endOfRun.stage = level;
    endOfRun.checkpoint = checkpointTemp;
    endOfRun.scoreBonus = bonus;
    endOfRun.killBonus = totalEnemyKills;
    endOfRun.coinBonus = in_Game_Money;
    endOfRun.coinsBanked = banked;
    endOfRun.newHighScore = newBest;
    // Posted only once the best is really stored, so the leaderboard never holds a score the store lost.
    if (newBest) {
        if (GameService* service = GameService::instance.get())
            service->PostToLeaderBoard(score);
        else
            Debug::Log("GameManager: no leaderboard service; the new high score is not posted");
    }
}

// ---------------------------------------------------------------- game over

void GameManager::GameOver() {
    // The ship calls this once; a second call (two hits in one frame) must not start a second count-up.
    if (gameState == GameState::GAMEOVER) return;
    StartRoutine(GameOverSequence());
}

Routine GameManager::GameOverSequence() {
    SaveProgress();
    // The shares as they stand now, when the run was banked (a shot still in flight credits nothing
    // more): the panel shows what was paid, and its total ends at the amount banked.
    const int32_t scoreShare = ScoreBonusOf(score, scoreDivider), killShare = totalEnemyKills,
                  coinShare = in_Game_Money;
    int32_t total = 0;
    ChooseGalaxyMap();
    ShowGameOverPanel(scoreShare, killShare, coinShare);
    UIManager* hud = Hud();
    if (hud) SetText(hud->totalMoney, FormatN0(total));
    gameState = GameState::GAMEOVER;
    StopRoutine(levelIncreaseHandle);
    StopRoutine(spawnEnemyHandle);
    StopRoutine(spawnMiniBossHandle);
    SetShown(deadScreen, true);
    SetMusicPitch(0.5f);
    // The weapon values are class-wide and outlive the scene: a running boost's values go back to the
    // base rate and damage, so the next run starts from them.
    ShootBullet::fireRate = ShootBullet::kBaseFireRate;
    ShootBullet::damage = 1;
    if (SaveManager* save = SaveManager::GetInstance()) ConsumeDoubleScoreRun(*save);
    scoreAdsMultiplier = 1;
    CountTheDeath();

    // The count-up is display only: the coins went into the store above. An interstitial on screen holds
    // the time scale at 0, so the count waits for it to close.
    co_await WaitForSeconds(kFirstShareAfter);
    total = SaturatedSum(total, scoreShare);
    if ((hud = Hud())) SetText(hud->totalMoney, FormatN0(total));
    co_await WaitForSeconds(kSecondShareAfter);
    total = SaturatedSum(total, killShare);
    if ((hud = Hud())) SetText(hud->totalMoney, FormatN0(total));
    co_await WaitForSeconds(kThirdShareAfter);
    total = SaturatedSum(total, coinShare);
    if ((hud = Hud())) SetText(hud->totalMoney, FormatN0(total));
    endOfRun.countUpDone = true;
}

void GameManager::ChooseGalaxyMap() {
    SaveManager* save = SaveManager::GetInstance();
    if (!save) return;
    const int map = GalaxyMapFor(save->highestLevelPlayable());
    if (map == save->currentMapId()) return;
    // Both or neither: the level map reveals the new map only when it is also the one it shows.
    PlayerPrefs::Transaction([&] {
        save->set_currentMapId(map);
        save->set_showUnlockMap(1);
    });
}

void GameManager::ShowGameOverPanel(int32_t scoreShare, int32_t killShare, int32_t coinShare) {
    UIManager* hud = Hud();
    if (!hud) return;
    SaveManager* save = SaveManager::GetInstance();
    // The stored best already holds this run's score when it was a new best.
    const int64_t best = save ? save->highScoreValue() : score;
    SetText(hud->hi_ScoreUI, "Hi-Score : " + FormatN0(best));
    SetText(hud->currentScoreUI, "Score : " + FormatN0(score));
    SetText(hud->scoreBonus, FormatN0(scoreShare));
    SetText(hud->killBonus, FormatN0(killShare));
    SetText(hud->coinBonus, FormatN0(coinShare));
}

void GameManager::CountTheDeath() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    ads->set_DeadCounter(ads->DeadCounter() + 1);
    ads->GameOver();
    // Showing the interstitial is what sets the count back to 0; the count was at least 1 just before.
    endOfRun.interstitialShown = ads->DeadCounter() == 0;
}

// ---------------------------------------------------------------- leaving the run

void GameManager::RestartGame() {
    if (gameState != GameState::GAMEOVER) return;
    TimeState& time = engine().time;
    RestoreNormalTime(time);
    SetMusicPitch(time.timeScale);
    // Normally banked by the game over already; a banking the store refused then gets its second try.
    SaveProgress();
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->selectedLevel = checkpointTemp;
    engine().LoadScene(engine().activeSceneIndex());
}

void GameManager::OnApplicationQuit() {
    // Closing the window is how a desktop player leaves a run; losing its coins, kills and the checkpoint
    // it reached would lose progress the pause panel's QUIT TO MENU keeps. A run already banked by its
    // game over is not banked again.
    SaveProgress();
}

void GameManager::BackToMenu() {
    RestoreNormalTime(engine().time);
    // After a game over the run has had its double-score run taken already; taking a second for the way
    // to the menu would leave a player who watched for three doubled runs with two.
    if (gameState != GameState::GAMEOVER)
        if (SaveManager* save = SaveManager::GetInstance()) ConsumeDoubleScoreRun(*save);
    SaveProgress();
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->loadTarget = LoadTarget::MainMenu;
    engine().LoadScene(scenes::kLoadingName);
}

// ---------------------------------------------------------------- double-score offer

void GameManager::WatchAdsGetDoubleScore() {
    ++endOfRun.doubleScoreOffers;
    ShowDoubleScoreLoadingAd();
    SubscribeDoubleScoreHandlers();
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->GetDoubleScore();
    } else {
        Debug::Log("GameManager: no ads manager; the double-score advertisement cannot be shown");
        DoubleScoreAdFailedToLoad();
    }
}

void GameManager::RetryWatchingAdsButton() { RetryDoubleScoreAd(); }

void GameManager::CancelWatchingAdsButton() {
    UIManager* hud = Hud();
    if (!hud || !hud->loadingAdRoot || !hud->loadingAdRoot->activeSelf()) return;
    const bool failed = hud->failToLoad && hud->failToLoad->activeSelf();
    if (!failed) {
        // One that has loaded is on its way to the screen: its close or its failure ends the wait.
        AdsManager* ads = AdsManager::instance.get();
        if (ads && !ads->CancelGetDoubleScore()) return;
    }
    // Closed or given up, the offer is over: no handler of it may still answer a late notification.
    UnsubscribeDoubleScoreHandlers();
    SetShown(hud->loadingAdRoot, false);
}

void GameManager::RetryDoubleScoreAd() {
    if (UIManager* hud = Hud()) SetShown(hud->loadingAdRoot, false);
    WatchAdsGetDoubleScore();
}

void GameManager::ShowDoubleScoreLoadingAd() {
    UIManager* hud = Hud();
    if (!hud) return;
    SetShown(hud->loadingAdRoot, true);
    SetShown(hud->loadingAd, true);
    SetShown(hud->failToLoad, false);
}

void GameManager::FinishedWatchAdsDoubleScore() {
    UnsubscribeDoubleScoreHandlers();
    endOfRun.doubleScoreGranted = true;
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->scoreMultiplierActivated = true;
    if (SaveManager* save = SaveManager::GetInstance()) save->set_scoreMultiplierAdsCount(kDoubleScoreRuns);
    RestartGame();
}

void GameManager::DoubleScoreAdFailedToLoad() {
    AdsManager::DoubleScoreRewardedAdEarnedReward.Unsubscribe(this, &GameManager::FinishedWatchAdsDoubleScore);
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Unsubscribe(this, &GameManager::DoubleScoreAdFailedToLoad);
    // The closed handler stays: a close after the failure still hides the overlay.
    UIManager* hud = Hud();
    if (!hud) return;
    SetShown(hud->loadingAd, false);
    SetShown(hud->failToLoad, true);
}

void GameManager::DoubleScoreRewardedAdClosed() {
    if (UIManager* hud = Hud()) SetShown(hud->loadingAdRoot, false);
}

// The notifications are class-wide and outlive this run controller; a handler of a removed controller is
// dropped by the event itself. A retry subscribes again; the events keep one subscription of a handler, so
// it runs once per notification however often the offer was started.
void GameManager::SubscribeDoubleScoreHandlers() {
    AdsManager::DoubleScoreRewardedAdEarnedReward.Subscribe(this, &GameManager::FinishedWatchAdsDoubleScore);
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Subscribe(this, &GameManager::DoubleScoreAdFailedToLoad);
    AdsManager::DoubleScoreRewardedAdClosed.Subscribe(this, &GameManager::DoubleScoreRewardedAdClosed);
}

void GameManager::UnsubscribeDoubleScoreHandlers() {
    AdsManager::DoubleScoreRewardedAdEarnedReward.Unsubscribe(this, &GameManager::FinishedWatchAdsDoubleScore);
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Unsubscribe(this, &GameManager::DoubleScoreAdFailedToLoad);
    AdsManager::DoubleScoreRewardedAdClosed.Unsubscribe(this, &GameManager::DoubleScoreRewardedAdClosed);
}

}  // namespace af
