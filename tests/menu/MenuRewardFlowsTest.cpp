// The menu's two reward flows on the real menu scene, with the advertisements answered by hand through a
// scripted network and the ads manager's own queue: the overlay's states, the reward while the
// advertisement is on screen, failure and retry, a flow started twice, the way out of a wait that never
// ends, and a menu that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/sound/SoundBank.h"
#include "menu/MenuFixture.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ui/Animator.h"
#include "progress/ApplicationManager.h"
#include "progress/SceneNumbers.h"
#include "run/GameManager.h"
#include "services/AdsManager.h"
#include "support/ScriptedAdNetwork.h"

namespace af::test {
namespace {

enum class Overlay { Hidden, Waiting, Failed };

// One flow as the player meets it: the button that starts it and what its reward does.
struct Flow {
    const char* name;
    AdTypes kind;
    const char* afterFade;  // the scene the reward opens once the fade is over
};
const Flow kFlows[] = {{"get money", AdTypes::GetMoney, scenes::kCoinRushName},
                       {"double score", AdTypes::DoubleScore, scenes::kLoadingName}};

class RewardFlows : public MenuFixture {
protected:
    void SetUp() override {
        PlayerPrefs::SetInt("highestLevelPlayable", 26);
        Open();
    }

    // Starts a flow with the player's own press: the menu's get-money button, or the level dialog's
    // advertisement button for stage 26.
    void Start(const Flow& flow) {
        if (flow.kind == AdTypes::GetMoney) {
            Tap(*Named(menu->mainMenuGO, "GetMoneyButton"));
        } else {
            menu->OpenLevelSelectMenu();
            SettleTransition();
            menu->ShowLevelSelectionModal(26);
            Tap(*Named(menu->levelSelectionModal, "PlayWithAdsButton"));
        }
    }
    static GameObject* Named(const Ref<GameObject>& root, const std::string& name) {
        for (Button* b : root->GetComponentsInChildren<Button>(true))
            if (b->gameObject->name == name) return b->gameObject;
        ADD_FAILURE() << "no button " << name;
        return root.get();
    }
    Overlay State() const {
        if (!Shown(menu->loadingAdRoot)) return Overlay::Hidden;
        EXPECT_NE(Shown(menu->loadingAd), Shown(menu->failToLoad));
        return Shown(menu->loadingAd) ? Overlay::Waiting : Overlay::Failed;
    }
    static size_t Subscribers(AdTypes kind) {
        if (kind == AdTypes::GetMoney)
            return AdsManager::GetCoinsRewardedAdEarnedReward.subscriberCount() +
                   AdsManager::GetCoinsRewardedAdFailedToLoad.subscriberCount() +
                   AdsManager::GetCoinsRewardedAdClosed.subscriberCount();
        return AdsManager::DoubleScoreRewardedAdEarnedReward.subscriberCount() +
               AdsManager::DoubleScoreRewardedAdFailedToLoad.subscriberCount() +
               AdsManager::DoubleScoreRewardedAdClosed.subscriberCount();
    }
    // The advertisement the ads manager asked for last for this kind, as the network holds it.
    static std::shared_ptr<Advertisement> Requested(AdTypes kind) {
        AdsManager* ads = AdsManager::instance.get();
        const auto& ad = kind == AdTypes::GetMoney ? ads->getCoinsRewardedAd : ads->doubleScoreRewardedAd;
        return ad ? ad->advertisement() : nullptr;
    }
    // The scenes opened from now on, by name, frame by frame, until `last` opens (at most `seconds`).
    std::vector<std::string> ScenesUntil(const std::string& last, double seconds = 6) {
        std::vector<std::string> opened;
        for (int i = 0; i < int(seconds * 60); ++i) {
            const int generation = engine.sceneGeneration();
            Frame();
            if (engine.sceneGeneration() == generation) continue;
            opened.push_back(engine.activeSceneName());
            if (opened.back() == last) break;
        }
        return opened;
    }
    int Clicks() const { return PlayedCount(SoundEffectTable()[size_t(Sound::ButtonClick)]->name); }
    static int DoubleScoreRuns() { return PlayerPrefs::GetInt("scoreMultiplierAdsCount", 0); }

    ScriptedAdNetworkScope network;
};

// ---------------------------------------------------------------- a granted reward

TEST_F(RewardFlows, TheRewardOnScreenHidesTheOverlayAtOnceAndTheFadeWaitsForTheClose) {
    for (const Flow& flow : kFlows) {
        SCOPED_TRACE(flow.name);
        Open();
        Start(flow);
        EXPECT_EQ(State(), Overlay::Waiting);
        EXPECT_EQ(menu->_currentAdType, flow.kind);
        std::shared_ptr<Advertisement> ad = Requested(flow.kind);
        ASSERT_NE(ad, nullptr);
        ad->NotifyLoaded();
        Frame();
        ASSERT_EQ(engine.time.timeScale, 0.0f) << "the advertisement is on screen";
        ad->NotifyEarnedReward({});
        Frame();
        EXPECT_EQ(State(), Overlay::Hidden) << "hidden at once, under the advertisement";
        EXPECT_EQ(menu->grantedReward(), flow.kind);
        EXPECT_EQ(Subscribers(flow.kind), 0u);
        Frames(300);  // five seconds of a frozen game: the fade's wait has not begun
        ASSERT_EQ(engine.activeSceneIndex(), scenes::kMainMenu);
        EXPECT_EQ(menu->fadeAnimator->currentClip(), "FadeOut");
        EXPECT_EQ(ApplicationManager::GetInstance()->loadTarget, LoadTarget::Gameplay);
        ad->NotifyClosed();
        const double closed = engine.time.time;
        const std::vector<std::string> opened = ScenesUntil(flow.afterFade);
        EXPECT_EQ(opened, std::vector<std::string>{flow.afterFade}) << "straight there, nothing in between";
        EXPECT_NEAR(engine.time.time - closed, MainCanvasScript::kCoinRushFade, 0.05);
        EXPECT_EQ(engine.time.timeScale, 1.0f);
    }
}

TEST_F(RewardFlows, TheDoubleScoreRewardStartsTheDialogsStageWithThreeRunsOfDoubleScore) {
    Start(kFlows[1]);
    Requested(AdTypes::DoubleScore)->NotifyEarnedReward({});
    Requested(AdTypes::DoubleScore)->NotifyClosed();
    Frame();
    EXPECT_TRUE(ApplicationManager::GetInstance()->scoreMultiplierActivated);
    EXPECT_EQ(DoubleScoreRuns(), 3);
    ScenesUntil(scenes::kGameplayName, 6);
    Frame();  // the run's first frame reads the stage
    GameManager* run = GameManager::singleton.get();
    ASSERT_NE(run, nullptr) << engine.activeSceneName();
    EXPECT_EQ(ApplicationManager::GetInstance()->selectedLevel, 26);
    EXPECT_EQ(run->level, 26);
    EXPECT_EQ(run->scoreAdsMultiplier, 2);
}

TEST_F(RewardFlows, AFlowStartedTwiceIsSubscribedOnceAndGrantsOnce) {
    for (const Flow& flow : kFlows) {
        SCOPED_TRACE(flow.name);
        Open();
        Start(flow);
        // Closed without the reward: the handlers stay, and starting again adds no second set.
        Requested(flow.kind)->NotifyClosed();
        Frame();
        EXPECT_EQ(State(), Overlay::Hidden);
        EXPECT_EQ(Subscribers(flow.kind), 3u);
        Start(flow);
        EXPECT_EQ(Subscribers(flow.kind), 3u);
        const int clicks = Clicks();
        Event<>& earned = flow.kind == AdTypes::GetMoney ? AdsManager::GetCoinsRewardedAdEarnedReward
                                                         : AdsManager::DoubleScoreRewardedAdEarnedReward;
        earned.Raise();  // the reward, reported late for the first request
        RunFor(0.5);
        const float fadeAlpha = menu->fadeAnimator->GetComponent<CanvasGroup>()->alpha;
        EXPECT_GT(fadeAlpha, 0);
        earned.Raise();  // and again for the second
        Frame();
        EXPECT_GE(menu->fadeAnimator->GetComponent<CanvasGroup>()->alpha, fadeAlpha) << "the fade did not restart";
        // The double-score reward plays the level once, with its one button sound.
        EXPECT_EQ(Clicks() - clicks, flow.kind == AdTypes::DoubleScore ? 1 : 0);
        EXPECT_EQ(ScenesUntil(flow.afterFade), std::vector<std::string>{flow.afterFade});
    }
}

// ---------------------------------------------------------------- failure, retry, the way out

TEST_F(RewardFlows, AFailureOffersTheRetryWhichAsksForTheSameKindAgain) {
    for (const Flow& flow : kFlows) {
        SCOPED_TRACE(flow.name);
        Open();
        network->rewardedLoads = ScriptedAdNetwork::Answer::Fail;
        Start(flow);
        Frame();
        EXPECT_EQ(State(), Overlay::Failed);
        EXPECT_EQ(Subscribers(AdTypes::GetMoney) + Subscribers(AdTypes::DoubleScore), 0u)
            << "no handler of either flow is left before the retry";
        const std::shared_ptr<Advertisement> first = Requested(flow.kind);
        const size_t loads = network->Loaded(AdFormat::Rewarded).size();
        network->rewardedLoads = ScriptedAdNetwork::Answer::None;
        Press(KeyCode::Return);  // keys and pads start on RETRY
        EXPECT_EQ(State(), Overlay::Waiting);
        EXPECT_EQ(Subscribers(flow.kind), 3u);
        const std::shared_ptr<Advertisement> second = Requested(flow.kind);
        EXPECT_NE(second, first) << "a new request of the same kind";
        EXPECT_EQ(network->Loaded(AdFormat::Rewarded).size(), loads + 1);
        second->NotifyFailedToLoad("No fill.");
        Frame();
        EXPECT_EQ(State(), Overlay::Failed);
        Tap(*Named(menu->failToLoad, "Close"));
        EXPECT_EQ(State(), Overlay::Hidden);
        EXPECT_FALSE(menu->grantedReward());
        EXPECT_EQ(DoubleScoreRuns(), 0);
        EXPECT_FALSE(ApplicationManager::GetInstance()->scoreMultiplierActivated);
        RunFor(2);
        EXPECT_EQ(engine.activeSceneIndex(), scenes::kMainMenu);
    }
}

TEST_F(RewardFlows, WithTheNetworkFillingEveryLoadEachFlowGrantsOnce) {
    network->rewardedLoads = ScriptedAdNetwork::Answer::Fill;
    for (const Flow& flow : kFlows) {
        SCOPED_TRACE(flow.name);
        Open();
        Start(flow);
        Frame();
        ASSERT_EQ(network->Shown(AdFormat::Rewarded).size(), flow.kind == AdTypes::GetMoney ? 1u : 2u);
        Requested(flow.kind)->NotifyEarnedReward({});
        Requested(flow.kind)->NotifyClosed();
        EXPECT_EQ(ScenesUntil(flow.afterFade), std::vector<std::string>{flow.afterFade});
    }
    EXPECT_EQ(DoubleScoreRuns(), 3);
}

TEST_F(RewardFlows, AWaitThatNeverEndsCanBeCancelledAndItsAdvertisementNeverComes) {
    for (const Flow& flow : kFlows) {
        SCOPED_TRACE(flow.name);
        Open();
        Start(flow);
        std::shared_ptr<Advertisement> ad = Requested(flow.kind);
        RunFor(10);  // the offline network's way: no answer at all
        ASSERT_EQ(State(), Overlay::Waiting);
        Press(KeyCode::Escape);  // as the overlay's CANCEL button does
        EXPECT_EQ(State(), Overlay::Hidden);
        EXPECT_EQ(Subscribers(flow.kind), 0u);
        EXPECT_TRUE(ad->destroyed());
        ad->NotifyLoaded();  // the network's late answer reaches nobody and shows nothing
        Frame();
        EXPECT_EQ(engine.time.timeScale, 1.0f);
        EXPECT_TRUE(network->Shown(AdFormat::Rewarded).empty());
    }
}

TEST_F(RewardFlows, AnAdvertisementAlreadyLoadedIsNotCancelledItsCloseEndsTheWait) {
    Start(kFlows[0]);
    std::shared_ptr<Advertisement> ad = Requested(AdTypes::GetMoney);
    ad->NotifyLoaded();
    menu->CancelWatchingAdsButton();  // in the same frame, before its card froze the game
    EXPECT_EQ(State(), Overlay::Waiting);
    EXPECT_FALSE(ad->destroyed());
    Frame();
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    ad->NotifyClosed();
    Frame();
    EXPECT_EQ(State(), Overlay::Hidden);
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

// ---------------------------------------------------------------- a menu that is gone

TEST_F(RewardFlows, AMenuThatIsGoneRunsNoHandler) {
    Start(kFlows[0]);
    menu->WatchAdsGetDoubleScore();
    Ref<MainCanvasScript> old(menu);
    menu->PlayGame();  // off to the loading scene, both flows waiting
    Frame();
    ASSERT_FALSE(old);
    EXPECT_EQ(Subscribers(AdTypes::GetMoney) + Subscribers(AdTypes::DoubleScore), 0u);
    for (Event<>* e : {&AdsManager::GetCoinsRewardedAdEarnedReward, &AdsManager::GetCoinsRewardedAdFailedToLoad,
                       &AdsManager::GetCoinsRewardedAdClosed, &AdsManager::DoubleScoreRewardedAdEarnedReward,
                       &AdsManager::DoubleScoreRewardedAdFailedToLoad, &AdsManager::DoubleScoreRewardedAdClosed})
        e->Raise();
    EXPECT_EQ(DoubleScoreRuns(), 0);
    EXPECT_FALSE(ApplicationManager::GetInstance()->scoreMultiplierActivated);
    // The loading scene goes where the record says (the menu), not to the coin rush area or a run.
    EXPECT_EQ(ScenesUntil(scenes::kMainMenuName), std::vector<std::string>{scenes::kMainMenuName});
}

}  // namespace
}  // namespace af::test
