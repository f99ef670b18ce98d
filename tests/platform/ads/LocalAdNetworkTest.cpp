// The local advertising network: loads answered on the network's own thread (run under ThreadSanitizer
// in CI), the fill rate, and the full-screen card: a countdown in unscaled time while the game is frozen,
// a close control that only works once allowed (click, Escape, gamepad), the reward only for watching to
// the end, and all input held from the game while it is up.
#include "platform/ads/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace af {
namespace {

// What the handlers heard, from whichever thread.
struct Heard {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(const std::string& e) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        events.clear();
        threads.clear();
    }
    bool Has(const std::string& e) {
        auto all = Events();
        return std::find(all.begin(), all.end(), e) != all.end();
    }
};

class LocalAdNetworkTest : public ::testing::Test {
public:
    LocalAdNetworkTest() {
        Input::SetDevice(&device);
        settings.latencyMin = 0.001;
        settings.latencyMax = 0.004;
        settings.interstitialSeconds = 1;
        settings.rewardedSeconds = 2;
        settings.rewardedSkipAfter = 0.5;
    }
    ~LocalAdNetworkTest() override {
        AdNetwork::Install(nullptr);  // before the engine goes: the card belongs to it
        Input::SetDevice(nullptr);
    }
    LocalAdNetwork& Install() {
        network = std::make_shared<LocalAdNetwork>(settings);
        AdNetwork::Install(network);
        return *network;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }
    void StepSeconds(double s) { Step(int(s * 60 + 0.5)); }
    // Steps frames until the condition holds, waiting for the network's thread between them.
    bool StepUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 2000; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return condition();
    }
    void Tap(KeyCode key) {
        device.SetKey(key, true);
        Step();
        device.SetKey(key, false);
        Step();
    }
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto ad = MakeRewarded();
        ad->LoadAd(AdRequest{});
        EXPECT_TRUE(StepUntil([&] { return ad->IsLoaded(); }));
        return ad;
    }
    std::shared_ptr<RewardedAd> MakeRewarded() {
        auto ad = std::make_shared<RewardedAd>("unit/rewarded");
        RewardedAdNotifications n;
        n.onAdLoaded = [this] { heard.Add("loaded"); };
        n.onAdFailedToLoad = [this](const std::string& r) { heard.Add("failed to load: " + r); };
        n.onAdFailedToShow = [this](const std::string& r) { heard.Add("failed to show: " + r); };
        n.onUserEarnedReward = [this](const AdReward&) { heard.Add("earned"); };
        n.onAdClosed = [this] { heard.Add("closed"); };
        ad->RegisterNotifications(std::move(n));
        return ad;
    }

    Engine engine;
    ScriptedInputDevice device;
    LocalAdNetworkSettings settings;
    std::shared_ptr<LocalAdNetwork> network;
    Heard heard;
};

TEST_F(LocalAdNetworkTest, LoadNotificationsArriveOnTheNetworksOwnThreadWithTheFillRate) {
    for (double fill : {1.0, 0.0}) {
        SCOPED_TRACE(fill);
        settings.fillRate = fill;
        LocalAdNetwork& net = Install();
        Heard local;
        auto ad = std::make_shared<InterstitialAd>("unit/interstitial");
        ad->RegisterNotifications({[&](const std::string& r) { local.Add("failed: " + r); }, [&] { local.Add("loaded"); },
                                   [&] { local.Add("closed"); }});
        ad->LoadAd(AdRequest{});
        ASSERT_TRUE(StepUntil([&] { return !local.Events().empty(); }));
        EXPECT_EQ(local.Events(), std::vector<std::string>{fill > 0 ? "loaded" : "failed: No fill."});
        EXPECT_EQ(ad->IsLoaded(), fill > 0);
        std::lock_guard<std::mutex> lock(local.mutex);
        EXPECT_NE(local.threads[0], std::this_thread::get_id());
        EXPECT_EQ(local.threads[0], net.networkThread());
    }
}

TEST_F(LocalAdNetworkTest, ARewardedCardGrantsTheRewardOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        double closeAfter;  // seconds of the card before Escape
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"closed early", 1.0, {"loaded", "closed"}},
        {"watched to the end", 2.2, {"loaded", "earned", "closed"}},
    };
    Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.Clear();
        auto ad = LoadedRewarded();
        Time::SetTimeScale(0);  // the game is frozen while the card runs
        const double gameTime = engine.time.time;
        ad->Show();
        Step();
        ASSERT_TRUE(network->presentation().showing);
        EXPECT_TRUE(engine.FindSystem<InputModule>()->captured());
        Tap(KeyCode::Escape);  // not yet allowed
        EXPECT_TRUE(network->presentation().showing);
        StepSeconds(c.closeAfter);
        EXPECT_TRUE(network->presentation().closable);
        Tap(KeyCode::Escape);
        EXPECT_FALSE(network->presentation().showing);
        EXPECT_FALSE(engine.FindSystem<InputModule>()->captured());
        EXPECT_TRUE(StepUntil([&] { return heard.Has("closed"); }));
        EXPECT_EQ(heard.Events(), c.expected);
        EXPECT_EQ(engine.time.time, gameTime) << "the card ran on unscaled time";
        Time::SetTimeScale(1);
    }
}

TEST_F(LocalAdNetworkTest, AnInterstitialCardClosesByItsControlOnlyOnceTheCountdownEnds) {
    struct Case {
        const char* name;
        std::function<void(LocalAdNetworkTest&)> close;
    };
    const Case cases[] = {
        {"click on the close control",
         [](LocalAdNetworkTest& t) {
             const AdPresentation p = t.network->presentation();
             t.device.HoldPointer(-1, {p.closeX, p.closeY});
             t.Step();
             t.device.ReleasePointer(-1);
             t.Step();
         }},
        {"gamepad East", [](LocalAdNetworkTest& t) {
             t.device.SetButton(GamepadButton::East, true);
             t.Step();
             t.device.SetButton(GamepadButton::East, false);
             t.Step();
         }},
    };
    Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard local;
        auto ad = std::make_shared<InterstitialAd>("unit/interstitial");
        ad->RegisterNotifications({nullptr, nullptr, [&] { local.Add("closed"); }});
        ad->LoadAd(AdRequest{});
        ASSERT_TRUE(StepUntil([&] { return ad->IsLoaded(); }));
        SpriteLibrary::Get().Clear();  // the card's picture is made anew
        ad->Show();
        Step();
        ASSERT_TRUE(network->presentation().showing);
        // Its first frame adds nothing to the library: a page added while a frame is built reaches the
        // renderer a frame late, and the picture's stand-in would flash up.
        const int revision = SpriteLibrary::Get().revision();
        DrawList firstFrame;
        for (ScreenLayerSource* layer : ScreenLayers::Sorted()) layer->BuildScreenLayer(firstFrame);
        EXPECT_EQ(SpriteLibrary::Get().revision(), revision);
        c.close(*this);  // too early
        EXPECT_TRUE(network->presentation().showing);
        EXPECT_FALSE(network->presentation().closable);
        StepSeconds(1.1);
        // The game under the card hears nothing of the input meant for it.
        device.SetKey(KeyCode::Space, true);
        Step();
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
        device.SetKey(KeyCode::Space, false);
        c.close(*this);
        EXPECT_FALSE(network->presentation().showing);
        EXPECT_TRUE(StepUntil([&] { return local.Has("closed"); }));
    }
}

TEST_F(LocalAdNetworkTest, ASecondShowFailsAndADestroyedAdvertisementLeavesTheScreenSilently) {
    Install();
    auto first = LoadedRewarded();
    auto second = LoadedRewarded();
    first->Show();
    second->Show();
    Step();
    EXPECT_TRUE(StepUntil([&] { return heard.Has("failed to show: Another ad is already showing."); }));
    first->Destroy();
    Step();
    EXPECT_FALSE(network->presentation().showing);
    EXPECT_FALSE(engine.FindSystem<InputModule>()->captured());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Step();
    EXPECT_FALSE(heard.Has("closed"));
    // One that never loaded cannot be shown.
    auto unloaded = MakeRewarded();
    unloaded->Show();
    Step();
    EXPECT_TRUE(StepUntil([&] { return heard.Has("failed to show: The ad is not ready to be shown."); }));
}

}  // namespace
}  // namespace af
