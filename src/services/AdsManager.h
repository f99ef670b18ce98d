#pragma once
// The one long-lived owner of the game's advertisements. It keeps an interstitial loading or loaded at all
// times and shows it at a game over once enough deaths have been counted; it loads and shows the two
// rewarded advertisements on request (double score, get coins) and turns the network's notifications
// into six events of its own, raised on the main thread.
//
// Notifications may arrive on the network's thread. They only add jobs to `mainThredJobs` (the one
// structure shared between threads, under its lock), write a log line (asking the interstitial's
// failure log, under its own lock, whether a failure is news), or call the advertisement itself;
// Update drains the queue every frame, whatever the time scale, so a job that unfreezes the game runs
// while it is frozen.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/JobQueue.h"
#include "platform/core/Ref.h"
#include "services/AdFailureLog.h"
#include "services/AdUnits.h"

namespace af {

class AdsManager : public Component {
public:
    static Ref<AdsManager> instance;

    // Deaths to count before the interstitial may be shown (scene value).
    int GameOverInterstitialAdDeadCount = 3;
    std::shared_ptr<InterstitialAd> gameOverInterstitialAd;
    std::shared_ptr<RewardedAd> doubleScoreRewardedAd;
    std::shared_ptr<RewardedAd> getCoinsRewardedAd;
    std::shared_ptr<JobQueue> mainThredJobs = std::make_shared<JobQueue>();

    // The units of a release build (settings of the deployment); development builds use the test units.
    AdUnitIds releaseUnitIds;
    // An interstitial on screen that never reports closing would leave the game frozen for good: after
    // this many real seconds the manager gives up on it, unfreezes the game and loads another.
    double interstitialCloseTimeout = 120;

    // Raised on the main thread. A handler subscribed twice runs once (these grant rewards), and a handler
    // of a removed component never runs.
    static Event<> DoubleScoreRewardedAdFailedToLoad;
    static Event<> DoubleScoreRewardedAdEarnedReward;
    static Event<> DoubleScoreRewardedAdClosed;
    static Event<> GetCoinsRewardedAdFailedToLoad;
    static Event<> GetCoinsRewardedAdEarnedReward;
    static Event<> GetCoinsRewardedAdClosed;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Called by the game-over sequence right after it added 1 to DeadCounter.
    void GameOver();
    // Request, load and, once loaded, show the rewarded advertisement; subscribe to its events first.
    void GetDoubleScore();
    void WatchAdsGetCoins();
    // Gives up on the last request of that kind while it is still loading (a player who stops waiting):
    // true if it was, and then nothing of it is reported; false once it has loaded (its card is up or
    // coming, and its close or failure ends it as usual) or has ended.
    bool CancelGetDoubleScore();
    bool CancelWatchAdsGetCoins();

    // Game overs since the interstitial was last shown, kept in the settings store.
    int DeadCounter() const;
    void set_DeadCounter(int value);

    // Totals since the program started, for the run report.
    int interstitialsShown = 0;
    int adRequests = 0;
    int adFailures = 0;

    AdUnitIds unitIds() const;

private:
    enum class Rewarded { DoubleScore, GetCoins };
    struct RewardedEvents {
        Event<>* failed;
        Event<>* earned;
        Event<>* closed;
    };
    static RewardedEvents EventsOf(Rewarded which);

    void RequestInterstitial();
    void RequestRewarded(Rewarded which);
    Routine ReloadInterstitialAfterWait();
    // Jobs, run on the main thread.
    void StartReloadWait();
    void StopReloadWait();
    void OnInterstitialClosed();
    void OnRewardedLoaded(Rewarded which);
    void OnRewardedFailed(Rewarded which, bool whileShowing);
    void OnRewardedClosed(Rewarded which);
    void WatchInterstitialOnScreen();

    // Shared with the interstitial's handlers, which run on the network's thread.
    std::shared_ptr<AdFailureLog> interstitialFailures_ = std::make_shared<AdFailureLog>();
    RoutineHandle reloadHandle_;
    bool hasReloadHandle_ = false;
    // Main thread only: which advertisements this manager froze the game for.
    bool interstitialOnScreen_ = false;
    double interstitialShownAt_ = 0;
    bool frozenFor_[2] = {false, false};
};

}  // namespace af
