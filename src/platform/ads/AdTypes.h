#pragma once
// The vocabulary of the advertising layer: what a request carries, what a reward is, what the two kinds
// of advertisement report. Notifications may arrive on any thread (the network's own, typically), so a
// handler must only do thread-safe work: hand a job to the main thread, write a log line, or call the
// advertisement's own operations, which are thread-safe.
#include <functional>
#include <string>

namespace af {

enum class AdFormat { Interstitial, Rewarded };

// A load request. Empty today: targeting keywords and the like would go here.
struct AdRequest {};

struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

struct InterstitialAdNotifications {
    std::function<void(const std::string& reason)> onAdFailedToLoad;
    std::function<void()> onAdLoaded;
    std::function<void()> onAdClosed;
};

struct RewardedAdNotifications {
    std::function<void(const std::string& reason)> onAdFailedToLoad;
    std::function<void(const std::string& reason)> onAdFailedToShow;
    std::function<void()> onAdClosed;
    std::function<void(const AdReward& reward)> onUserEarnedReward;
    std::function<void()> onAdLoaded;
};

// What is on screen right now, for drivers that play the game (the autopilot) and for tests.
struct AdPresentation {
    bool showing = false;
    AdFormat format = AdFormat::Interstitial;
    bool closable = false;         // the close control is up: a click on it, Escape or a pad button closes
    bool rewardEarned = false;     // a rewarded advertisement watched to its end
    double secondsLeft = 0;        // of the countdown
    float closeX = 0, closeY = 0;  // centre of the close control, screen pixels
};

}  // namespace af
