#pragma once
// An advertising network that runs on this machine. Loading takes a short random time on the network's
// own thread, and its notifications arrive on that thread, the way a real SDK's do (or on the frame
// clock, where runs must replay: see TaskRunner); a load fills with the configured rate. Showing puts a full-screen card up (AdCard): a generated picture, a countdown and a
// close control, running on unscaled time so it works while the game is frozen. A rewarded card grants
// its reward only when watched to its end.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Random.h"
#include "platform/core/TaskRunner.h"

namespace af {

class AdCard;

struct LocalAdNetworkSettings {
    double fillRate = 1;                        // share of loads that fill, 0..1
    double latencyMin = 0.4, latencyMax = 1.6;  // real seconds a load takes
    double interstitialSeconds = 5;             // countdown before an interstitial may be closed
    double rewardedSeconds = 15;                // watching time that earns the reward
    double rewardedSkipAfter = 5;               // a rewarded card may be closed (without reward) from then
    uint64_t seed = 1;
};

class LocalAdNetwork : public AdNetwork {
public:
    explicit LocalAdNetwork(LocalAdNetworkSettings settings);
    ~LocalAdNetwork() override;

    void Load(const std::shared_ptr<Advertisement>& ad, const AdRequest& request) override;
    void Show(const std::shared_ptr<Advertisement>& ad) override;
    void Dismiss(uint64_t serial) override;
    void Frame(Engine& engine) override;
    AdPresentation presentation() const override;
    void Shutdown() override;

    const LocalAdNetworkSettings& settings() const { return settings_; }
    std::thread::id networkThread() const { return worker_->id(); }
    // Blocks until the notifications already due have been delivered (tests).
    void WaitIdle();

private:
    void StartCard(Engine& engine, const std::shared_ptr<Advertisement>& ad);
    void FinishCard();
    void Post(double seconds, TaskRunner::Task task);

    const LocalAdNetworkSettings settings_;
    mutable std::mutex mutex_;  // the random source and what other threads hand to Frame
    RandomSource random_;
    std::deque<std::shared_ptr<Advertisement>> pendingShows_;
    std::vector<uint64_t> dismissed_;
    AdPresentation presentation_;
    std::unique_ptr<AdCard> card_;  // main thread only
    std::unique_ptr<TaskRunner> worker_;  // under mutex_; null once shut down
};

}  // namespace af
