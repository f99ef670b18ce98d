/*
 * Keeps one advertisement's state and handlers behind a mutex and passes calls between its owner
 * and its network. An owner's call checks or moves the state first and reaches the network only
 * once the lock is released. The network's answers go through Take, which copies the handler out,
 * so handlers run unlocked too. Destroyed is final: no method leaves it, which is what silences
 * late answers.
 */
#include "platform/ads/Advertisement.h"

#include <atomic>
#include <utility>

#include "platform/ads/AdNetwork.h"

namespace af {
namespace {
std::atomic<uint64_t> gNextSerial{1};
}

Advertisement::Advertisement(AdFormat format, std::string unitId, std::shared_ptr<AdNetwork> network)
    : format_(format), unitId_(std::move(unitId)), serial_(gNextSerial++), network_(std::move(network)) {}

Advertisement::State Advertisement::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void Advertisement::SetInterstitialNotifications(InterstitialAdNotifications n) {
    std::lock_guard<std::mutex> lock(mutex_);
    interstitial_ = std::move(n);
}

void Advertisement::SetRewardedNotifications(RewardedAdNotifications n) {
    std::lock_guard<std::mutex> lock(mutex_);
    rewarded_ = std::move(n);
}

void Advertisement::Load(const AdRequest& request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only New and Failed pass, so a failed advertisement may be loaded again, while a call
        // during Loading or after Loaded does nothing.
        if (state_ != State::New && state_ != State::Failed) return;  // one load per advertisement
        state_ = State::Loading;
    }
    // Unlocked, because a network may answer inside this call, and Take would then lock the same
    // non-recursive mutex.
    network_->Load(shared_from_this(), request);
}

void Advertisement::Show() {
    if (destroyed()) return;
    network_->Show(shared_from_this());
}

void Advertisement::Destroy() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A second call stops here, as when the owner calls Destroy and the facade's destructor
        // calls it again, so Dismiss goes out once.
        if (state_ == State::Destroyed) return;
        state_ = State::Destroyed;
        // The handlers may hold their owner's job queue and more; let them go now.
        interstitial_ = {};
        rewarded_ = {};
    }
    network_->Dismiss(serial_);
}

bool Advertisement::CancelLoad() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::New && state_ != State::Loading) return false;
        state_ = State::Destroyed;
        interstitial_ = {};
        rewarded_ = {};
    }
    network_->Dismiss(serial_);
    return true;
}

bool Advertisement::BeginShowing() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Loaded) return false;
    state_ = State::Showing;
    return true;
}

// A null member pointer marks a report the format lacks: the state still moves, and the empty
// function returned tells the caller to run nothing.
template <class F>
F Advertisement::Take(F RewardedAdNotifications::*rewarded, F InterstitialAdNotifications::*interstitial,
                      std::optional<State> next) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Destroyed) return {};
    if (next) state_ = *next;
    if (format_ == AdFormat::Rewarded) return rewarded ? rewarded_.*rewarded : F{};
    return interstitial ? interstitial_.*interstitial : F{};
}

void Advertisement::NotifyLoaded() {
    if (auto f = Take(&RewardedAdNotifications::onAdLoaded, &InterstitialAdNotifications::onAdLoaded, State::Loaded)) f();
}

void Advertisement::NotifyFailedToLoad(const std::string& reason) {
    if (auto f = Take(&RewardedAdNotifications::onAdFailedToLoad, &InterstitialAdNotifications::onAdFailedToLoad,
                      State::Failed))
        f(reason);
}

void Advertisement::NotifyFailedToShow(const std::string& reason) {
    using Handler = std::function<void(const std::string&)>;
    if (auto f = Take<Handler>(&RewardedAdNotifications::onAdFailedToShow, nullptr, State::Closed)) f(reason);
}

void Advertisement::NotifyEarnedReward(const AdReward& reward) {
    using Handler = std::function<void(const AdReward&)>;
    // The state stays as it is, since the close is reported separately by NotifyClosed.
    if (auto f = Take<Handler>(&RewardedAdNotifications::onUserEarnedReward, nullptr, std::nullopt)) f(reward);
}

void Advertisement::NotifyClosed() {
    if (auto f = Take(&RewardedAdNotifications::onAdClosed, &InterstitialAdNotifications::onAdClosed, State::Closed)) f();
}

}  // namespace af
