/*
 * Simulates an ad network in-process: loads are answered after a random delay by tasks on a
 * worker, and at most one card is on screen. Show and Dismiss only queue their work; Frame takes
 * both queues on the main thread, drives the card and then publishes a snapshot for
 * presentation(). Every notification goes through Post, which drops it once Shutdown has taken the
 * worker.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <utility>

#include "platform/ads/AdCard.h"
#include "platform/ads/Advertisement.h"

namespace af {

LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : settings_(settings), random_(settings.seed), worker_(MakeTaskRunner()) {}

LocalAdNetwork::~LocalAdNetwork() { Shutdown(); }

void LocalAdNetwork::Shutdown() {
    // Moved out under the lock but destroyed outside it: the join waits for a running task, whose
    // handler may call back into Load or Show and need mutex_.
    std::unique_ptr<TaskRunner> worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        worker = std::move(worker_);
        pendingShows_.clear();
        presentation_ = {};
    }
    worker.reset();  // joins: no notification runs after this
    card_.reset();
}

void LocalAdNetwork::Post(double seconds, TaskRunner::Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_) worker_->PostAfter(seconds, std::move(task));
}

void LocalAdNetwork::WaitIdle() {
    TaskRunner* worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        worker = worker_.get();
    }
    if (worker) worker->WaitIdle();
}

void LocalAdNetwork::Load(const std::shared_ptr<Advertisement>& ad, const AdRequest&) {
    double latency;
    bool fills;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        latency = random_.Range(static_cast<float>(settings_.latencyMin),
                                static_cast<float>(std::max(settings_.latencyMin, settings_.latencyMax)));
        // A share of 2^24 equal steps, so a fill rate of 1 always fills and 0 never does.
        constexpr int kSteps = 1 << 24;
        // For example, a rate of 0.25 fills when the draw is below 4194304.
        fills = random_.Range(0, kSteps) < settings_.fillRate * kSteps;
    }
    Post(latency, [ad, fills] {
        if (fills) ad->NotifyLoaded();
        else ad->NotifyFailedToLoad("No fill.");
    });
}

void LocalAdNetwork::Show(const std::shared_ptr<Advertisement>& ad) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_) pendingShows_.push_back(ad);
}

void LocalAdNetwork::Dismiss(uint64_t serial) {
    std::lock_guard<std::mutex> lock(mutex_);
    dismissed_.push_back(serial);
}

AdPresentation LocalAdNetwork::presentation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return presentation_;
}

void LocalAdNetwork::StartCard(Engine& engine, const std::shared_ptr<Advertisement>& ad) {
    // Tested before BeginShowing, so an advertisement refused here is not marked Showing first;
    // the failure report moves it to Closed.
    if (card_) {
        Post(0, [ad] { ad->NotifyFailedToShow("Another ad is already showing."); });
        return;
    }
    if (!ad->BeginShowing()) {
        Post(0, [ad] { ad->NotifyFailedToShow("The ad is not ready to be shown."); });
        return;
    }
    card_ = std::make_unique<AdCard>(engine, ad, settings_);
}

void LocalAdNetwork::FinishCard() {
    std::shared_ptr<Advertisement> ad = card_->advertisement();
    const bool earned = card_->rewardEarned();
    card_.reset();
    // Reward first, then the close, in one task so they arrive in that order.
    Post(0, [ad, earned] {
        if (earned) ad->NotifyEarnedReward(AdReward{});
        ad->NotifyClosed();
    });
}

void LocalAdNetwork::Frame(Engine& engine) {
    std::deque<std::shared_ptr<Advertisement>> shows;
    std::vector<uint64_t> dismissed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so the lock is free again: StartCard and FinishCard call Post, which takes
        // mutex_ itself.
        shows.swap(pendingShows_);
        dismissed.swap(dismissed_);
    }
    // A destroyed advertisement leaves the screen without a word.
    if (card_ && std::find(dismissed.begin(), dismissed.end(), card_->advertisement()->serial()) != dismissed.end())
        card_.reset();
    // Runs after the dismissals, so a card destroyed this frame makes room for the next
    // advertisement at once. One destroyed while still queued is turned away by StartCard, and its
    // failure report reaches no handler.
    for (const auto& ad : shows) StartCard(engine, ad);
    if (card_ && card_->Frame(engine)) FinishCard();
    std::lock_guard<std::mutex> lock(mutex_);
    presentation_ = card_ ? card_->presentation() : AdPresentation{};
}

}  // namespace af
