// The main menu's two rewarded-advertisement flows: a visit to the coin rush area (the get-money button)
// and double score for the next runs, starting the stage of the level dialog. Each shows the overlay
// while the advertisement loads, turns it into a retry offer when it cannot be loaded or shown, and
// answers the ads manager's notifications.
//
// The notifications are class-wide and outlive the menu. A handler of a menu that is gone is dropped by
// the event itself, and each event keeps one subscription of a handler however often a flow is started,
// so a flow started twice grants once. One reward sends the menu on its way (to the coin rush area or to
// a run); any later reward of either flow is ignored.
#include "menu/MainCanvasScript.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "progress/SceneNumbers.h"
#include "run/GameplayLinks.h"
#include "services/AdsManager.h"

namespace af {
namespace {

// Runs of double score a reward grants.
constexpr int kDoubleScoreRuns = 3;

bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

}  // namespace

// ---------------------------------------------------------------- the overlay

void MainCanvasScript::ShowLoadingAd() {
    gameplay::SetShown(loadingAdRoot, true);
    gameplay::SetShown(loadingAd, true);
    gameplay::SetShown(failToLoad, false);
}

void MainCanvasScript::ShowGetMoneyLoadingAd() { ShowLoadingAd(); }
void MainCanvasScript::ShowDoubleScoreLoadingAd() { ShowLoadingAd(); }

void MainCanvasScript::ShowAdFailed() {
    ++rewardFlowCounts_.failed;
    gameplay::SetShown(loadingAd, false);
    gameplay::SetShown(failToLoad, true);
}

void MainCanvasScript::HideLoadingAd() { gameplay::SetShown(loadingAdRoot, false); }

void MainCanvasScript::RetryWatchingAdsButton() {
    if (_currentAdType == AdTypes::GetMoney)
        RetryWatchAdsGetMoney();
    else
        RetryDoubleScoreAd();
}

void MainCanvasScript::CancelWatchingAdsButton() {
    if (!Shown(loadingAdRoot)) return;
    if (Shown(failToLoad)) {
        HideLoadingAd();  // the failure already let go of the handlers
        return;
    }
    const bool doubleScore = _currentAdType == AdTypes::DoubleScore;
    if (AdsManager* ads = AdsManager::instance.get()) {
        // One that has loaded is on its way to the screen: its close or its failure ends the wait.
        const bool dropped = doubleScore ? ads->CancelGetDoubleScore() : ads->CancelWatchAdsGetCoins();
        if (!dropped) return;
    }
    if (doubleScore)
        UnsubscribeDoubleScoreHandlers();
    else
        UnsubscribeGetMoneyHandlers();
    HideLoadingAd();
}

// ---------------------------------------------------------------- get money

void MainCanvasScript::WatchAdsGetMoney() {
    if (grantedReward_) return;
    _currentAdType = AdTypes::GetMoney;
    ++rewardFlowCounts_.started;
    ShowGetMoneyLoadingAd();
    SubscribeGetMoneyHandlers();
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->WatchAdsGetCoins();
    } else {
        Debug::Log("MainCanvasScript: no ads manager; the get-coins advertisement cannot be shown");
        GetMoneyAdFailedToLoad();
    }
}

void MainCanvasScript::RetryWatchAdsGetMoney() {
    HideLoadingAd();
    WatchAdsGetMoney();
}

void MainCanvasScript::FinishedWatchAdsGetMoney() {
    UnsubscribeGetMoneyHandlers();
    if (grantedReward_) return;
    grantedReward_ = AdTypes::GetMoney;
    HideLoadingAd();
    StartRoutine(CoinRushFadeOut());
}

Routine MainCanvasScript::CoinRushFadeOut() {
    if (Animator* fade = fadeAnimator.get()) fade->SetTrigger("FadeOut");
    // Set as a run's start sets it; the coin rush area goes back to the menu by name, so it is not read.
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->loadTarget = LoadTarget::Gameplay;
    // Game time: with the advertisement still on screen (time scale 0) the wait starts when it closes.
    co_await WaitForSeconds(kCoinRushFade);
    SceneManager::LoadScene(scenes::kCoinRushName);
}

void MainCanvasScript::GetMoneyAdFailedToLoad() {
    UnsubscribeGetMoneyHandlers();
    if (grantedReward_) return;
    ShowAdFailed();
}

void MainCanvasScript::GetCoinsRewardedAdClosed() {
    // The handlers stay subscribed: a reward reported after the close is still honoured.
    gameplay::SetShown(loadingAd, true);
    gameplay::SetShown(failToLoad, false);
    HideLoadingAd();
}

// ---------------------------------------------------------------- double score

void MainCanvasScript::PlayLevelWithAds() {
    PlayButtonSound();
    WatchAdsGetDoubleScore();
}

void MainCanvasScript::WatchAdsGetDoubleScore() {
    if (grantedReward_) return;
    _currentAdType = AdTypes::DoubleScore;
    ++rewardFlowCounts_.started;
    ShowDoubleScoreLoadingAd();
    SubscribeDoubleScoreHandlers();
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->GetDoubleScore();
    } else {
        Debug::Log("MainCanvasScript: no ads manager; the double-score advertisement cannot be shown");
        DoubleScoreAdFailedToLoad();
    }
}

void MainCanvasScript::RetryDoubleScoreAd() {
    HideLoadingAd();
    WatchAdsGetDoubleScore();
}

void MainCanvasScript::FinishedWatchAdsDoubleScore() {
    UnsubscribeDoubleScoreHandlers();
    if (grantedReward_) return;
    grantedReward_ = AdTypes::DoubleScore;
    if (ApplicationManager* record = ApplicationManager::GetInstance()) record->scoreMultiplierActivated = true;
    if (SaveManager* save = SaveManager::GetInstance()) save->set_scoreMultiplierAdsCount(kDoubleScoreRuns);
    HideLoadingAd();
    // The dialog's stage, through the fade and the loading scene; the fade's wait, too, is game time.
    PlayLevel();
}

void MainCanvasScript::DoubleScoreAdFailedToLoad() {
    UnsubscribeDoubleScoreHandlers();
    if (grantedReward_) return;
    ShowAdFailed();
}

void MainCanvasScript::DoubleScoreRewardedAdClosed() {
    gameplay::SetShown(loadingAd, true);
    gameplay::SetShown(failToLoad, false);
    HideLoadingAd();
}

// ---------------------------------------------------------------- subscriptions

void MainCanvasScript::SubscribeGetMoneyHandlers() {
    AdsManager::GetCoinsRewardedAdEarnedReward.Subscribe(this, &MainCanvasScript::FinishedWatchAdsGetMoney);
    AdsManager::GetCoinsRewardedAdFailedToLoad.Subscribe(this, &MainCanvasScript::GetMoneyAdFailedToLoad);
    AdsManager::GetCoinsRewardedAdClosed.Subscribe(this, &MainCanvasScript::GetCoinsRewardedAdClosed);
}

void MainCanvasScript::UnsubscribeGetMoneyHandlers() {
    AdsManager::GetCoinsRewardedAdEarnedReward.Unsubscribe(this, &MainCanvasScript::FinishedWatchAdsGetMoney);
    AdsManager::GetCoinsRewardedAdFailedToLoad.Unsubscribe(this, &MainCanvasScript::GetMoneyAdFailedToLoad);
    AdsManager::GetCoinsRewardedAdClosed.Unsubscribe(this, &MainCanvasScript::GetCoinsRewardedAdClosed);
}

void MainCanvasScript::SubscribeDoubleScoreHandlers() {
    AdsManager::DoubleScoreRewardedAdEarnedReward.Subscribe(this, &MainCanvasScript::FinishedWatchAdsDoubleScore);
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Subscribe(this, &MainCanvasScript::DoubleScoreAdFailedToLoad);
    AdsManager::DoubleScoreRewardedAdClosed.Subscribe(this, &MainCanvasScript::DoubleScoreRewardedAdClosed);
}

void MainCanvasScript::UnsubscribeDoubleScoreHandlers() {
    AdsManager::DoubleScoreRewardedAdEarnedReward.Unsubscribe(this, &MainCanvasScript::FinishedWatchAdsDoubleScore);
    AdsManager::DoubleScoreRewardedAdFailedToLoad.Unsubscribe(this, &MainCanvasScript::DoubleScoreAdFailedToLoad);
    AdsManager::DoubleScoreRewardedAdClosed.Unsubscribe(this, &MainCanvasScript::DoubleScoreRewardedAdClosed);
}

}  // namespace af
