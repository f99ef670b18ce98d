// The ads manager over a scripted network: when the game-over interstitial shows (the persisted dead
// count, across launches), how a failing interstitial is retried, how the rewarded notifications become
// events on the main thread in the order reported, and what unfreezes the game when the network does not.
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "support/LogCapture.h"
#include "support/ScriptedAdNetwork.h"

namespace af::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Writes every ads event it hears into one list.
class EventListener : public Component {
public:
    // Both advertisements write into this one list, so comparing it whole checks the order across
    // them and that nothing else was raised.
    std::vector<std::string> heard;
    void DoubleFailed() { heard.push_back("double failed"); }
    void DoubleEarned() { heard.push_back("double earned"); }
    void DoubleClosed() { heard.push_back("double closed"); }
    void CoinsFailed() { heard.push_back("coins failed"); }
    void CoinsEarned() { heard.push_back("coins earned"); }
    void CoinsClosed() { heard.push_back("coins closed"); }
    // The events are static members of AdsManager, so this needs no manager pointer. Tests that
    // check events call it themselves; a Launch alone subscribes nothing.
    void SubscribeAll() {
        AdsManager::DoubleScoreRewardedAdFailedToLoad.Subscribe(this, &EventListener::DoubleFailed);
        AdsManager::DoubleScoreRewardedAdEarnedReward.Subscribe(this, &EventListener::DoubleEarned);
        AdsManager::DoubleScoreRewardedAdClosed.Subscribe(this, &EventListener::DoubleClosed);
        AdsManager::GetCoinsRewardedAdFailedToLoad.Subscribe(this, &EventListener::CoinsFailed);
        AdsManager::GetCoinsRewardedAdEarnedReward.Subscribe(this, &EventListener::CoinsEarned);
        AdsManager::GetCoinsRewardedAdClosed.Subscribe(this, &EventListener::CoinsClosed);
    }
};

// One launch of the program: an engine whose first scene holds the ads manager.
struct Launch {
    // The scene callback captures this, so a Launch has to stay where it was built. Answers the
    // network should give to the first interstitial request must be set before construction,
    // because that request is made before the constructor returns.
    explicit Launch(int deadCount) {
        engine.RegisterScene(0, "Menu", [this, deadCount](Engine& e) {
            manager = e.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
            manager->GameOverInterstitialAdDeadCount = deadCount;
            listener = e.CreateGameObject("Listener")->AddComponent<EventListener>();
        });
        // Loading runs the callback that fills manager and listener; the frame after it lets the
        // manager start before the test body touches it.
        engine.LoadSceneNow(0);
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // The conversion to int truncates, so adding 0.5 rounds to the nearest frame: 9.9 s is 594
    // frames and 0.2 s is 12, even if the division lands just below the whole number.
    void StepSeconds(double seconds) { Step(int(seconds / kFrame + 0.5)); }
    // What the game-over sequence does: one more death, then the manager's turn.
    void GameOver() {
        // The death is counted before the manager's turn, so with a threshold of 3 the third call
        // finds 3 in the counter and shows.
        manager->set_DeadCounter(manager->DeadCounter() + 1);
        manager->GameOver();
    }
    Engine engine;
    // Both objects belong to the engine's scene; these pointers are null until the scene is loaded
    // and are not deleted here.
    AdsManager* manager = nullptr;
    EventListener* listener = nullptr;
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The backend is a plain pointer to a member, so the destructor clears it before the store
    // itself is destroyed.
    AdsManagerTest() { PlayerPrefs::SetBackend(&store); }
    ~AdsManagerTest() override { PlayerPrefs::SetBackend(nullptr); }
    MemorySettingsStore store;
    LogCapture log;
    // Declared last, so it goes first: the scripted network is uninstalled while the log capture
    // and the store still exist.
    ScriptedAdNetworkScope network;
};

// Plays game overs, closing each interstitial that shows; returns the numbers of the game overs that showed.
std::vector<int> PlayGameOvers(Launch& launch, ScriptedAdNetwork& network, int from, int to) {
    // The range includes both ends, and from can continue the numbering of an earlier launch. The
    // network's list of shown advertisements grows with each show, so a longer list after GameOver
    // means this one showed.
    std::vector<int> shownAt;
    for (int n = from; n <= to; ++n) {
        const size_t before = network.Shown(AdFormat::Interstitial).size();
        launch.GameOver();
        if (network.Shown(AdFormat::Interstitial).size() > before) {
            shownAt.push_back(n);
            EXPECT_EQ(Time::timeScale(), 0.f) << "frozen while it shows";
            // The notification is queued for the main thread, so the time scale returns to 1 in
            // the next frame, not inside this call.
            network.Shown(AdFormat::Interstitial).back()->NotifyClosed();
            launch.Step(1);
            EXPECT_EQ(Time::timeScale(), 1.f) << "closing unfreezes";
        }
        // These frames run whether or not one showed, so a replacement requested after a close can
        // load before the next death.
        launch.Step(2);
    }
    return shownAt;
}

TEST_F(AdsManagerTest, InterstitialShowsEveryThirdGameOverCountedAcrossLaunches) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // database.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("af-ads-" + std::to_string(::getpid()));
    // A leftover file under the same name would bring its own dead count and shift every expected
    // number.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "settings.db").string();
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fill;
    {
        SqliteOpenError error;
        auto disk = SqliteSettingsStore::Open(file, error);
        ASSERT_TRUE(disk) << error.reason;
        PlayerPrefs::SetBackend(disk.get());
        Launch first(3);
        EXPECT_EQ(PlayGameOvers(first, *network.network, 1, 2), std::vector<int>{});
        EXPECT_EQ(first.manager->DeadCounter(), 2);
        // At the end of the block first is destroyed, then disk. Moving the backend away
        // beforehand keeps PlayerPrefs from pointing at a closed store.
        PlayerPrefs::SetBackend(&store);
    }
    SqliteOpenError error;
    auto disk = SqliteSettingsStore::Open(file, error);
    ASSERT_TRUE(disk) << error.reason;
    PlayerPrefs::SetBackend(disk.get());
    Launch second(3);
    // The count of 2 comes back from the file, so game over 3 is already the third. Each show
    // resets the count, which puts the next ones at 6 and 9.
    EXPECT_EQ(PlayGameOvers(second, *network.network, 3, 9), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(second.manager->interstitialsShown, 3);
    // Read from the store itself, so this proves the reset after the ninth game over was
    // persisted, not just held by the manager.
    EXPECT_EQ(disk->GetInt("AM_PlayerDeadCount"), 0);
    PlayerPrefs::SetBackend(&store);
    // The database is closed before its directory is removed, since some platforms refuse to
    // delete an open file.
    disk.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(AdsManagerTest, DeadCountZeroShowsAtEveryGameOverWithALoadedInterstitial) {
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fill;
    Launch launch(0);
    EXPECT_EQ(PlayGameOvers(launch, *network.network, 1, 4), (std::vector<int>{1, 2, 3, 4}));
    // The next one does not load: not shown, and the count keeps growing.
    network->interstitialLoads = ScriptedAdNetwork::Answer::None;
    // Game over 5 still shows: its interstitial was loaded after the fourth closed, while loads
    // were being filled. The request made after this one closes gets no answer.
    EXPECT_EQ(PlayGameOvers(launch, *network.network, 5, 5), std::vector<int>{5});
    const size_t shown = network->Shown(AdFormat::Interstitial).size();
    launch.GameOver();
    launch.GameOver();
    EXPECT_EQ(network->Shown(AdFormat::Interstitial).size(), shown);
    // The fifth show reset the count to 0, so the two deaths without a show leave it at 2.
    EXPECT_EQ(launch.manager->DeadCounter(), 2);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

// Retried for as long as the network fails (a whole session offline), but the log hears of it once, of
// each change of reason, and of the load that ends it, not of every retry.
TEST_F(AdsManagerTest, AnInterstitialThatNeverLoadsIsRetriedEveryTenSecondsOfGameTimeAndLoggedOnce) {
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fail;
    Launch launch(0);
    const std::string line = "Interstitial ad failed to load. Reason: No fill.  Reloading in 10 seconds.";
    const std::string still = "Interstitial ad still fails to load for the same reason";
    auto requests = [&] { return network->Loaded(AdFormat::Interstitial).size(); };
    EXPECT_EQ(log.Count(line), 1) << "the line break of the message becomes a blank in the log";
    EXPECT_EQ(requests(), 1u);
    launch.StepSeconds(9.9);
    EXPECT_EQ(requests(), 1u);
    // Together with the 9.9 s before, this makes 606 frames, just past the 600 of the ten-second
    // wait.
    launch.StepSeconds(0.2);
    EXPECT_EQ(requests(), 2u);
    // The wait stands still while the game is frozen.
    Time::SetTimeScale(0);
    launch.StepSeconds(30);
    EXPECT_EQ(requests(), 2u);
    Time::SetTimeScale(1);
    // About 0.1 s of the current wait had passed before the freeze, so 20 s more completes two
    // waits: requests 3 and 4.
    launch.StepSeconds(20);
    EXPECT_EQ(requests(), 4u);
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(log.Count(still), 1);
    launch.GameOver();  // never blocks a game over
    EXPECT_EQ(network->Shown(AdFormat::Interstitial).size(), 0u);
    EXPECT_EQ(launch.manager->adFailures, 4);
    // Another reason is news; the same one again is not.
    network->failReason = "Network error.";
    // Requests 5 and 6 fail here: the fifth logs the new reason in full, the sixth adds the second
    // "still fails" line.
    launch.StepSeconds(20);
    EXPECT_EQ(log.Count("Interstitial ad failed to load. Reason: Network error.  Reloading in 10 seconds."), 1);
    EXPECT_EQ(log.Count(still), 2);
    // Once one loads, the pending wait is stopped (no further requests) and the log says how long it took.
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fill;
    // Request 7 is filled, which is why the log speaks of 6 failed attempts.
    launch.StepSeconds(10.1);
    EXPECT_EQ(log.Count("Interstitial ad loaded after 6 failed attempts"), 1);
    const size_t settled = requests();
    launch.StepSeconds(30);
    EXPECT_EQ(requests(), settled);
    // A failure after that starts a new run: said again in full.
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fail;
    // The answer applies to later loads, so the interstitial already loaded still shows. Closing
    // it requests the next one, and that request fails.
    launch.GameOver();
    EXPECT_EQ(network->Shown(AdFormat::Interstitial).size(), 1u);
    network->Shown(AdFormat::Interstitial).back()->NotifyClosed();
    launch.Step(2);
    EXPECT_EQ(log.Count("Reason: Network error."), 2);
}

TEST_F(AdsManagerTest, ARewardedLoadFailureRaisesOnlyItsFailedEventAndLeavesTheTimeScale) {
    network->rewardedLoads = ScriptedAdNetwork::Answer::Fail;
    Launch launch(3);
    launch.listener->SubscribeAll();
    // A value other than 0 and 1 reveals both a wrong freeze and a wrong reset to normal speed.
    Time::SetTimeScale(0.5f);  // the slow motion after a boss, say
    launch.manager->GetDoubleScore();
    launch.Step(1);
    EXPECT_EQ(launch.listener->heard, std::vector<std::string>{"double failed"});
    EXPECT_EQ(Time::timeScale(), 0.5f);
    launch.manager->WatchAdsGetCoins();
    launch.Step(1);
    EXPECT_EQ(launch.listener->heard, (std::vector<std::string>{"double failed", "coins failed"}));
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(AdsManagerTest, RewardedNotificationsFromAnotherThreadReachSubscribersInTheReportedOrder) {
    Launch launch(3);
    launch.listener->SubscribeAll();
    launch.manager->GetDoubleScore();
    auto ad = network->LastLoaded(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    // Rewarded loads are left unanswered by default, so the test reports them by hand. The helper
    // joins its thread, so the checks that follow do not race with it.
    ScriptedAdNetwork::FromOtherThread([ad] { ad->NotifyLoaded(); });
    EXPECT_EQ(network->Shown(AdFormat::Rewarded).size(), 1u) << "shown at once, in the notification";
    EXPECT_EQ(Time::timeScale(), 1.f) << "the time scale waits for the main thread";
    launch.Step(1);
    EXPECT_EQ(Time::timeScale(), 0.f);
    ScriptedAdNetwork::FromOtherThread([ad] {
        ad->NotifyEarnedReward(AdReward{});
        ad->NotifyClosed();
    });
    EXPECT_TRUE(launch.listener->heard.empty()) << "nothing is raised off the main thread";
    launch.Step(1);  // frozen: the drain does not depend on the time scale
    EXPECT_EQ(launch.listener->heard, (std::vector<std::string>{"double earned", "double closed"}));
    EXPECT_EQ(Time::timeScale(), 1.f);

    // The other order, on the other advertisement.
    launch.manager->WatchAdsGetCoins();
    auto coins = network->LastLoaded(AdFormat::Rewarded);
    // Loading and closing both arrive before a frame runs. One drain applies the freeze and then
    // the unfreeze; in the reverse order the game would stay at 0.
    ScriptedAdNetwork::FromOtherThread([coins] {
        coins->NotifyLoaded();
        coins->NotifyClosed();
    });
    launch.Step(1);
    // No "coins earned" appears, because closing without a reward was all that was reported.
    EXPECT_EQ(launch.listener->heard,
              (std::vector<std::string>{"double earned", "double closed", "coins closed"}));
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(AdsManagerTest, ARewardedAdThatLoadedButFailsToShowUnfreezesTheGame) {
    Launch launch(3);
    launch.listener->SubscribeAll();
    launch.manager->GetDoubleScore();
    auto ad = network->LastLoaded(AdFormat::Rewarded);
    ad->NotifyLoaded();
    launch.Step(1);
    // Without this the final check of 1 would prove nothing, since the scale could have been 1 all
    // along.
    ASSERT_EQ(Time::timeScale(), 0.f);
    ScriptedAdNetwork::FromOtherThread([ad] { ad->NotifyFailedToShow("Another ad is already showing."); });
    launch.Step(1);
    // A failure to show is raised through the same event as a failure to load, so subscribers
    // handle one case.
    EXPECT_EQ(launch.listener->heard, std::vector<std::string>{"double failed"});
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(AdsManagerTest, AnInterstitialThatNeverReportsClosingStopsFreezingTheGame) {
    network->interstitialLoads = ScriptedAdNetwork::Answer::Fill;
    Launch launch(0);
    launch.manager->interstitialCloseTimeout = 30;
    launch.GameOver();
    // Holding the shared pointer keeps the advertisement readable after the manager has let go of
    // it.
    auto stuck = network->Shown(AdFormat::Interstitial).back();
    // The game is frozen throughout, so the timeout cannot run on scaled time: 29 s is still
    // within the limit of 30, and 31 s is past it.
    launch.StepSeconds(29);
    EXPECT_EQ(Time::timeScale(), 0.f);
    launch.StepSeconds(2);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(stuck->destroyed());
    EXPECT_TRUE(log.Contains("did not report closing"));
    EXPECT_TRUE(launch.manager->gameOverInterstitialAd->IsLoaded()) << "a fresh one is loaded for the next game over";
    stuck->NotifyClosed();  // too late: the destroyed advertisement says nothing
    launch.Step(1);
    // The two loads are the first one and its replacement; a late close that was still heeded
    // could have requested a third.
    EXPECT_EQ(network->Loaded(AdFormat::Interstitial).size(), 2u);
}

TEST_F(AdsManagerTest, AHandlerSubscribedTwiceRunsOnceAndNoneRunsForARemovedSubscriber) {
    Launch launch(3);
    EventListener* twice = launch.listener;
    twice->SubscribeAll();
    twice->SubscribeAll();
    EventListener* gone = launch.engine.CreateGameObject("Gone")->AddComponent<EventListener>();
    gone->SubscribeAll();
    // The frame after this completes the removal before any event is raised.
    launch.engine.Destroy(gone->gameObject);
    launch.Step(1);
    network->rewardedLoads = ScriptedAdNetwork::Answer::Fill;
    launch.manager->GetDoubleScore();
    network->LastLoaded(AdFormat::Rewarded)->NotifyEarnedReward(AdReward{});
    network->LastLoaded(AdFormat::Rewarded)->NotifyClosed();
    launch.Step(1);
    EXPECT_EQ(twice->heard, (std::vector<std::string>{"double earned", "double closed"}));
    // The event is static and shared by the whole test program, so 1 means the double subscription
    // was merged and the removed listener no longer counts.
    EXPECT_EQ(AdsManager::DoubleScoreRewardedAdEarnedReward.subscriberCount(), 1u);
    AdsManager::DoubleScoreRewardedAdEarnedReward.Unsubscribe(twice, &EventListener::DoubleEarned);
    EXPECT_EQ(AdsManager::DoubleScoreRewardedAdEarnedReward.subscriberCount(), 0u) << "one unsubscribe removes it";
}

TEST_F(AdsManagerTest, TheFirstManagerStaysRegisteredAndEveryManagerRequestsAnInterstitial) {
    Launch launch(3);
    auto* later = launch.engine.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    // The later manager needs a frame to start and make its own request, the second of the two
    // counted below.
    launch.Step(1);
    EXPECT_EQ(AdsManager::instance.get(), launch.manager);
    EXPECT_FALSE(later->gameObject->dontDestroyOnLoad);
    EXPECT_TRUE(launch.manager->gameObject->dontDestroyOnLoad);
    EXPECT_EQ(network->Loaded(AdFormat::Interstitial).size(), 2u);
    EXPECT_EQ(launch.manager->unitIds().interstitial, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(launch.manager->unitIds().doubleScore, "ca-app-pub-3940256099942544/5224354917");
    // With false the given ids come back unchanged, and the third of them is the one for coins.
    EXPECT_EQ(AdUnitsForBuild(false, {"i", "d", "g"}).getCoins, "g");
}

}  // namespace
}  // namespace af::test
