/*
 * Keeps an interstitial ready for the game over and runs two kinds of rewarded advertisement on
 * request. The network's callbacks leave changes to the manager, the time scale and the events to
 * jobs, which Update drains on the main thread. The interstitial goes round in a loop: request,
 * load, show from GameOver, then a close or a timeout that requests the next, while a failed load
 * waits and requests again. A rewarded one is shown as soon as it loads, freezes the game
 * meanwhile and reports its outcome through the static events.
 */
#include "services/AdsManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/SaveManager.h"

namespace af {

Ref<AdsManager> AdsManager::instance;
// The events are static, so subscribing needs no manager and the queued jobs can raise them after
// it is gone.
Event<> AdsManager::DoubleScoreRewardedAdFailedToLoad{Duplicates::Ignored};
Event<> AdsManager::DoubleScoreRewardedAdEarnedReward{Duplicates::Ignored};
Event<> AdsManager::DoubleScoreRewardedAdClosed{Duplicates::Ignored};
Event<> AdsManager::GetCoinsRewardedAdFailedToLoad{Duplicates::Ignored};
Event<> AdsManager::GetCoinsRewardedAdEarnedReward{Duplicates::Ignored};
Event<> AdsManager::GetCoinsRewardedAdClosed{Duplicates::Ignored};

namespace {
constexpr double kReloadWaitSeconds = 10;
}

void AdsManager::Awake() {
    // A later manager (its scene opened again) stays unregistered and lives with its scene.
    if (instance) return;
    instance.Reset(this);
    engine().DontDestroyOnLoad(gameObject);
}

void AdsManager::Start() { RequestInterstitial(); }

void AdsManager::Update() {
    // Draining comes first so that a close already reported clears interstitialOnScreen_ before
    // the timeout is checked.
    mainThredJobs->Drain();
    WatchInterstitialOnScreen();
}

// Held in PlayerPrefs rather than in a field, so the count does not depend on this object's
// lifetime; a missing key reads as 0.
int AdsManager::DeadCounter() const { return PlayerPrefs::GetInt(SaveManager::kDeadCountKey, 0); }
void AdsManager::set_DeadCounter(int value) { PlayerPrefs::SetInt(SaveManager::kDeadCountKey, value); }

AdUnitIds AdsManager::unitIds() const { return AdUnitsForBuild(Debug::isDebugBuild(), releaseUnitIds); }

AdsManager::RewardedEvents AdsManager::EventsOf(Rewarded which) {
    if (which == Rewarded::DoubleScore)
        return {&DoubleScoreRewardedAdFailedToLoad, &DoubleScoreRewardedAdEarnedReward, &DoubleScoreRewardedAdClosed};
    return {&GetCoinsRewardedAdFailedToLoad, &GetCoinsRewardedAdEarnedReward, &GetCoinsRewardedAdClosed};
}

// ---------------------------------------------------------------- interstitial

void AdsManager::RequestInterstitial() {
    ++adRequests;
    gameOverInterstitialAd = std::make_shared<InterstitialAd>(unitIds().interstitial);
    // The handlers run on the network's thread: they hold the queue and a weak reference to the
    // advertisement, never the manager itself (the jobs check the manager on the main thread).
    std::shared_ptr<JobQueue> jobs = mainThredJobs;
    // Weak, because a strong pointer held by the advertisement's own handlers would keep it alive
    // after the manager has replaced it.
    std::weak_ptr<InterstitialAd> weakAd = gameOverInterstitialAd;
    // Shared ownership keeps the log valid for a callback that arrives after the manager is
    // destroyed.
    std::shared_ptr<AdFailureLog> failures = interstitialFailures_;
    Ref<AdsManager> self(this);
    InterstitialAdNotifications n;
    n.onAdFailedToLoad = [jobs, self, failures](const std::string& reason) {
        switch (failures->Failed(reason)) {
            case AdFailureLog::Say::Failure:
                Debug::Log("Interstitial ad failed to load. Reason: " + reason + "\n Reloading in 10 seconds.");
                break;
            case AdFailureLog::Say::StillFails:
                Debug::Log("Interstitial ad still fails to load for the same reason; reloading every 10 seconds "
                           "without a line for each failure");
                break;
            case AdFailureLog::Say::Nothing: break;
        }
        // Timed sequences belong to the main thread, so the wait is started from there.
        jobs->Enqueue([self] {
            if (AdsManager* m = self.get()) {
                ++m->adFailures;
                m->StartReloadWait();
            }
        });
    };
    n.onAdLoaded = [jobs, self, failures] {
        // A single failure already had its own line, so the total is logged from two upwards.
        // Loaded also resets the log, which makes the next failure count as a first one.
        if (int failed = failures->Loaded(); failed > 1)
            Debug::Log("Interstitial ad loaded after " + std::to_string(failed) + " failed attempts");
        jobs->Enqueue([self] {
            if (AdsManager* m = self.get()) m->StopReloadWait();
        });
    };
    n.onAdClosed = [jobs, self, weakAd] {
        if (auto ad = weakAd.lock()) ad->Destroy();
        // A job of its own because restoring the time scale does not depend on the manager still
        // existing.
        jobs->Enqueue([] { Time::SetTimeScale(1); });
        jobs->Enqueue([self] {
            if (AdsManager* m = self.get()) m->OnInterstitialClosed();
        });
    };
    // The handlers are registered before the load starts, so even an immediate result finds them
    // in place.
    gameOverInterstitialAd->RegisterNotifications(std::move(n));
    gameOverInterstitialAd->LoadAd(AdRequest{});
}

Routine AdsManager::ReloadInterstitialAfterWait() {
    co_await WaitForSeconds(kReloadWaitSeconds);
    // Cleared before the request, since this wait is over and StopReloadWait must not act on its
    // old handle.
    hasReloadHandle_ = false;
    RequestInterstitial();
}

void AdsManager::StartReloadWait() {
    reloadHandle_ = StartRoutine(ReloadInterstitialAfterWait());
    hasReloadHandle_ = true;
}

// Called when a load succeeds. A wait left pending would end in RequestInterstitial and replace
// the loaded advertisement with one that still has to load.
void AdsManager::StopReloadWait() {
    if (!hasReloadHandle_) return;
    StopRoutine(reloadHandle_);
    hasReloadHandle_ = false;
}

// Clearing the flag ends the timeout watch; the advertisement just closed is spent, so the next
// one is requested at once.
void AdsManager::OnInterstitialClosed() {
    interstitialOnScreen_ = false;
    RequestInterstitial();
}

void AdsManager::GameOver() {
    if (DeadCounter() < GameOverInterstitialAdDeadCount) return;
    if (!gameOverInterstitialAd || !gameOverInterstitialAd->IsLoaded()) return;
    // The count goes back to 0 only when an advertisement is really shown. With a threshold of 3,
    // a count of 3 and nothing loaded, it stays 3 and the next game over tries again.
    set_DeadCounter(0);
    Time::SetTimeScale(0);
    gameOverInterstitialAd->Show();
    ++interstitialsShown;
    interstitialOnScreen_ = true;
    // Real time, because the time scale has just been set to 0 and scaled time would not advance
    // towards the timeout.
    interstitialShownAt_ = engine().time.realtimeSinceStartup;
}

// The network may never report that the interstitial closed; the game must not stay frozen for it.
void AdsManager::WatchInterstitialOnScreen() {
    if (!interstitialOnScreen_) return;
    // Shown at 100 with a timeout of 30, this returns until the clock reads 130, then the game
    // resumes.
    if (engine().time.realtimeSinceStartup - interstitialShownAt_ < interstitialCloseTimeout) return;
    Debug::Log("Interstitial ad did not report closing; resuming the game and loading another");
    interstitialOnScreen_ = false;
    // Destroyed before RequestInterstitial puts a new advertisement in the same pointer.
    if (gameOverInterstitialAd) gameOverInterstitialAd->Destroy();
    Time::SetTimeScale(1);
    RequestInterstitial();
}

// ---------------------------------------------------------------- rewarded

void AdsManager::GetDoubleScore() { RequestRewarded(Rewarded::DoubleScore); }
void AdsManager::WatchAdsGetCoins() { RequestRewarded(Rewarded::GetCoins); }

// False when none of this kind was ever requested; otherwise the answer is CancelLoad's.
bool AdsManager::CancelGetDoubleScore() { return doubleScoreRewardedAd && doubleScoreRewardedAd->CancelLoad(); }
bool AdsManager::CancelWatchAdsGetCoins() { return getCoinsRewardedAd && getCoinsRewardedAd->CancelLoad(); }

// Replaces the previous advertisement of the same kind and leaves the other kind alone. Unlike the
// interstitial there is no retry: a failure goes to the failed event, and another attempt needs a
// new request.
void AdsManager::RequestRewarded(Rewarded which) {
    ++adRequests;
    const AdUnitIds units = unitIds();
    auto ad = std::make_shared<RewardedAd>(which == Rewarded::DoubleScore ? units.doubleScore : units.getCoins);
    (which == Rewarded::DoubleScore ? doubleScoreRewardedAd : getCoinsRewardedAd) = ad;
    std::shared_ptr<JobQueue> jobs = mainThredJobs;
    std::weak_ptr<RewardedAd> weakAd = ad;
    Ref<AdsManager> self(this);
    RewardedAdNotifications n;
    n.onAdFailedToLoad = [jobs, self, which](const std::string&) {
        jobs->Enqueue([self, which] {
            // Subscribers hear of the failure either way: through OnRewardedFailed, which also
            // settles the time scale, or directly when the manager is gone.
            if (AdsManager* m = self.get()) m->OnRewardedFailed(which, false);
            else EventsOf(which).failed->Raise();
        });
    };
    n.onAdFailedToShow = [jobs, self, which](const std::string&) {
        jobs->Enqueue([self, which] {
            if (AdsManager* m = self.get()) m->OnRewardedFailed(which, true);
            else EventsOf(which).failed->Raise();
        });
    };
    n.onAdClosed = [jobs, self, which] {
        jobs->Enqueue([self, which] {
            if (AdsManager* m = self.get()) m->OnRewardedClosed(which);
            // The time scale is restored before the closed event, so subscribers run with the game
            // already unfrozen.
            Time::SetTimeScale(1);
            EventsOf(which).closed->Raise();
        });
    };
    n.onUserEarnedReward = [jobs, which](const AdReward&) {
        // Earning and closing are separate events, so a subscriber to closed cannot take it as
        // proof of a reward.
        jobs->Enqueue([which] { EventsOf(which).earned->Raise(); });
    };
    n.onAdLoaded = [jobs, self, which, weakAd] {
        // Shown as soon as it has loaded.
        if (auto loaded = weakAd.lock()) loaded->Show();
        jobs->Enqueue([self, which] {
            // Show is called in the callback itself, but the freeze waits for the main thread like
            // the other time scale changes asked for by callbacks.
            Time::SetTimeScale(0);
            if (AdsManager* m = self.get()) m->OnRewardedLoaded(which);
        });
    };
    ad->RegisterNotifications(std::move(n));
    ad->LoadAd(AdRequest{});
}

// One flag per kind, indexed by the enumerator, so a failure of one kind does not undo a freeze
// made for the other.
void AdsManager::OnRewardedLoaded(Rewarded which) { frozenFor_[int(which)] = true; }

void AdsManager::OnRewardedClosed(Rewarded which) { frozenFor_[int(which)] = false; }

void AdsManager::OnRewardedFailed(Rewarded which, bool whileShowing) {
    ++adFailures;
    // A failure to load leaves the time scale alone. One to show comes after the load froze the game,
    // and nothing else would unfreeze it.
    if (whileShowing && frozenFor_[int(which)]) Time::SetTimeScale(1);
    // Cleared after either sort of failure, and before the event, so a subscriber that requests
    // again at once starts from a clean flag.
    frozenFor_[int(which)] = false;
    EventsOf(which).failed->Raise();
}

}  // namespace af
