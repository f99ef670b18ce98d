#pragma once
// One advertisement as the network sees it: its kind, unit, state and the handlers its owner registered.
// Shared between the owner's facade (InterstitialAd, RewardedAd) and the network, which may hold it on
// another thread; every member is safe to call from any thread. A destroyed advertisement delivers no
// further notification, so nothing runs for an owner that has let go of it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace af {

class AdNetwork;

class Advertisement : public std::enable_shared_from_this<Advertisement> {
public:
    enum class State { New, Loading, Loaded, Showing, Closed, Failed, Destroyed };

    Advertisement(AdFormat format, std::string unitId, std::shared_ptr<AdNetwork> network);

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    uint64_t serial() const { return serial_; }
    State state() const;
    bool destroyed() const { return state() == State::Destroyed; }

    // ---- the owner's side ----
    void SetInterstitialNotifications(InterstitialAdNotifications n);
    void SetRewardedNotifications(RewardedAdNotifications n);
    void Load(const AdRequest& request);
    void Show();
    void Destroy();
    // Destroys it only while it has not loaded yet (the owner gave up waiting); false once it has loaded,
    // failed or closed. One step under the lock, so a load finishing at the same moment either wins
    // (false, the advertisement goes on) or is silenced.
    bool CancelLoad();

    // ---- the network's side: each runs the owner's handler on the calling thread, unless destroyed ----
    void NotifyLoaded();
    void NotifyFailedToLoad(const std::string& reason);
    void NotifyFailedToShow(const std::string& reason);
    void NotifyEarnedReward(const AdReward& reward);
    void NotifyClosed();
    // The network marks an advertisement it starts presenting (Show checked that it was loaded).
    bool BeginShowing();

private:
    // Copies one handler out under the lock (and moves the state), so the handler runs unlocked.
    template <class F>
    F Take(F RewardedAdNotifications::*rewarded, F InterstitialAdNotifications::*interstitial,
           std::optional<State> next);

    const AdFormat format_;
    const std::string unitId_;
    const uint64_t serial_;
    const std::shared_ptr<AdNetwork> network_;
    mutable std::mutex mutex_;
    State state_ = State::New;
    InterstitialAdNotifications interstitial_;
    RewardedAdNotifications rewarded_;
};

}  // namespace af
