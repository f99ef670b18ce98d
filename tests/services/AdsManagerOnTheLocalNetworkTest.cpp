// The ads manager on the real local network: notifications come from the network's thread, pass the job
// queue, and the game is frozen exactly while a card is up (run under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "support/LogCapture.h"

namespace af::test {
namespace {

// Plays whole ad cycles, from load through showing to closing, by stepping the engine while a
// local network works on its own thread. The fixture installs the network, settings store and
// input device globally, then loads a scene whose AdsManager picks them up. Results reach the game
// only as frames are stepped, so the tests poll with StepUntil instead of expecting an answer
// straight after a call. Escape presses close the cards, and the Rewards component records the
// manager's static events in the order they arrive.
class Rewards : public Component {
public:
    std::vector<std::string> heard;
    void Earned() { heard.push_back("earned"); }
    void Closed() { heard.push_back("closed"); }
};

class AdsManagerOnTheLocalNetworkTest : public ::testing::Test {
protected:
    AdsManagerOnTheLocalNetworkTest() {
        PlayerPrefs::SetBackend(&store);
        Input::SetDevice(&device);
        LocalAdNetworkSettings s;
        s.latencyMin = 0.001;
        s.latencyMax = 0.003;
        s.interstitialSeconds = 0.5;
        s.rewardedSeconds = 1;
        s.rewardedSkipAfter = 0.5;
        network = std::make_shared<LocalAdNetwork>(s);
        // Must come before LoadSceneNow, which builds the AdsManager that uses the network.
        AdNetwork::Install(network);
        engine.RegisterScene(0, "Menu", [this](Engine& e) {
            manager = e.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
            // With 0 here, a dead counter of 1 is enough for GameOver to bring up the
            // interstitial.
            manager->GameOverInterstitialAdDeadCount = 0;
            rewards = e.CreateGameObject("Rewards")->AddComponent<Rewards>();
        });
        engine.LoadSceneNow(0);
    }
    ~AdsManagerOnTheLocalNetworkTest() override {
        // A destructor's body runs before its members are destroyed, so the global pointers are
        // cleared while the store and device still exist.
        AdNetwork::Install(nullptr);
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
    }
    // Counts steps rather than game time, so it keeps working while an ad holds the time scale at
    // 0. The 1 ms sleep gives the network's thread real time to act; after 3000 steps it gives up
    // and returns false.
    bool StepUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 3000; ++i) {
            engine.Step(1.0 / 60);
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Takes two steps, one that sees the key down and one that sees it released, so a later call
    // counts as a new press.
    void PressEscape() {
        device.SetKey(KeyCode::Escape, true);
        engine.Step(1.0 / 60);
        device.SetKey(KeyCode::Escape, false);
        engine.Step(1.0 / 60);
    }

    MemorySettingsStore store;
    ScriptedInputDevice device;
    LogCapture log;
    Engine engine;
    std::shared_ptr<LocalAdNetwork> network;
    AdsManager* manager = nullptr;
    Rewards* rewards = nullptr;
};

TEST_F(AdsManagerOnTheLocalNetworkTest, TheInterstitialFreezesTheGameUntilThePlayerClosesIt) {
    // The ad pointer may still be null on early frames, so it is tested before IsLoaded.
    ASSERT_TRUE(StepUntil([&] { return manager->gameOverInterstitialAd && manager->gameOverInterstitialAd->IsLoaded(); }));
    manager->set_DeadCounter(1);
    manager->GameOver();
    ASSERT_TRUE(StepUntil([&] { return network->presentation().closable; }));
    EXPECT_EQ(Time::timeScale(), 0.f);
    PressEscape();
    ASSERT_TRUE(StepUntil([&] { return Time::timeScale() == 1.f; }));
    EXPECT_EQ(manager->DeadCounter(), 0);
    EXPECT_EQ(manager->interstitialsShown, 1);
    EXPECT_TRUE(StepUntil([&] { return manager->gameOverInterstitialAd->IsLoaded(); })) << "the next one loads";
    // One request for the card just shown and one for its replacement.
    EXPECT_EQ(manager->adRequests, 2);
}

TEST_F(AdsManagerOnTheLocalNetworkTest, AWatchedRewardedAdRaisesEarnedThenClosedOnTheMainThread) {
    AdsManager::DoubleScoreRewardedAdEarnedReward.Subscribe(rewards, &Rewards::Earned);
    AdsManager::DoubleScoreRewardedAdClosed.Subscribe(rewards, &Rewards::Closed);
    engine.Step(1.0 / 60);
    manager->GetDoubleScore();
    ASSERT_TRUE(StepUntil([&] { return network->presentation().showing; }));
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Escape waits for the reward, because closing the card earlier could leave "earned" unheard
    // and the wait for two events unmet.
    ASSERT_TRUE(StepUntil([&] { return network->presentation().rewardEarned; }));
    PressEscape();
    ASSERT_TRUE(StepUntil([&] { return rewards->heard.size() == 2; }));
    EXPECT_EQ(rewards->heard, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace af::test
