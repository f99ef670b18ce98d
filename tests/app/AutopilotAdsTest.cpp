// The autopilot's way through the services' screens: it watches an interstitial until it may close it
// and a rewarded card until its reward, then taps the close control; it closes a leaderboard screen.
#include "app/AutopilotAds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "support/ScriptedGameServicesProvider.h"

namespace af::test {
namespace {

class AutopilotAdsTest : public ::testing::Test {
protected:
    AutopilotAdsTest() {
        Input::SetDevice(&device);
        LocalAdNetworkSettings s;
        s.latencyMin = s.latencyMax = 0.001;
        s.rewardedSeconds = 2;
        s.rewardedSkipAfter = 0.5;
        network = std::make_shared<LocalAdNetwork>(s);
        AdNetwork::Install(network);
    }
    ~AutopilotAdsTest() override {
        AdNetwork::Install(nullptr);
        GameServices::InstallProvider(nullptr);
        Input::SetDevice(nullptr);
    }
    // One frame of the game, then the pilot's look at it (as the autopilot does at the frame's end).
    bool Frame() {
        engine.Step(1.0 / 60);
        return pilot.Frame(device);
    }

    Engine engine;
    ScriptedInputDevice device;
    std::shared_ptr<LocalAdNetwork> network;
    ServiceScreensPilot pilot;
};

TEST_F(AutopilotAdsTest, WatchesARewardedCardToItsRewardAndThenClosesIt) {
    std::atomic<bool> earned{false}, closed{false};
    auto ad = std::make_shared<RewardedAd>("unit");
    RewardedAdNotifications n;
    n.onUserEarnedReward = [&](const AdReward&) { earned = true; };
    n.onAdClosed = [&] { closed = true; };
    ad->RegisterNotifications(n);
    ad->LoadAd(AdRequest{});
    for (int i = 0; i < 2000 && !ad->IsLoaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ad->Show();
    EXPECT_FALSE(pilot.Frame(device)) << "nothing up yet";
    int frames = 0;
    while (Frame() && frames < 600) ++frames;
    EXPECT_FALSE(network->presentation().showing);
    EXPECT_GE(frames, 2 * 60 - 2) << "not closed before the reward";
    network->WaitIdle();
    EXPECT_TRUE(earned);
    EXPECT_TRUE(closed);
}

TEST_F(AutopilotAdsTest, ClosesTheLeaderboardScreen) {
    GameServices::InstallProvider(std::make_shared<ScriptedGameServicesProvider>());
    GameServices::Activate();
    GameServices::Authenticate(nullptr);
    engine.Step(1.0 / 60);
    GameServices::ShowLeaderboardUI("board");
    int frames = 0;
    while (Frame() && frames < 20) ++frames;
    EXPECT_FALSE(GameServices::leaderboardShowing());
    EXPECT_LT(frames, 5);
}

}  // namespace
}  // namespace af::test
