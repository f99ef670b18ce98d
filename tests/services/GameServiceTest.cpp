// The leaderboard service: one sign-in at start with its log line, a second service object removing
// itself, score posts and their log lines signed in and out, and the leaderboard button doing nothing
// while signed out.
#include "services/GameService.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "support/LogCapture.h"
#include "support/ScriptedGameServicesProvider.h"

namespace af::test {
namespace {

class GameServiceTest : public ::testing::Test {
protected:
    GameServiceTest() {
        GameServices::InstallProvider(provider);
        engine.RegisterScene(0, "Menu", [this](Engine& e) {
            auto* s = e.CreateGameObject("GameService")->AddComponent<GameService>();
            s->leaderboard_high_score = "board";
            if (!first) first = s;
            latest.Reset(s);
        });
        engine.RegisterScene(1, "Other", [](Engine& e) { e.CreateGameObject("Marker"); });
    }
    ~GameServiceTest() override { GameServices::InstallProvider(nullptr); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }
    void Open() {
        engine.LoadSceneNow(0);
        Step(2);  // the first frame signs in; the completion runs at the next
    }

    std::shared_ptr<ScriptedGameServicesProvider> provider = std::make_shared<ScriptedGameServicesProvider>();
    LogCapture log;
    Engine engine;
    GameService* first = nullptr;
    Ref<GameService> latest;
};

TEST_F(GameServiceTest, SignsInOnceAndASecondServiceObjectRemovesItself) {
    Open();
    EXPECT_EQ(provider->authenticateCalls, 1);
    EXPECT_EQ(log.Count("Signed in to game services"), 1);
    EXPECT_EQ(GameService::instance.get(), first);
    // Opening the menu again brings a second service object: it removes itself and signs nobody in.
    engine.LoadScene(1);
    Step();
    engine.LoadScene(0);
    Step(3);
    EXPECT_EQ(GameService::instance.get(), first);
    EXPECT_FALSE(latest) << "the second object is gone";
    EXPECT_EQ(provider->authenticateCalls, 1);
}

TEST_F(GameServiceTest, PostsAreLoggedWhenTheyCompleteOnTheMainThread) {
    provider->answerAtOnce = false;
    Open();
    provider->held.front()();  // the sign-in completes
    provider->held.clear();
    Step();
    first->PostToLeaderBoard(1234567890123LL);
    ASSERT_EQ(provider->reports.size(), 1u);
    EXPECT_EQ(provider->reports[0], std::make_pair(int64_t(1234567890123LL), std::string("board")));
    std::thread([this] { provider->held.front()(); }).join();  // finishes on another thread
    EXPECT_EQ(log.Count("New High Score posted to leaderboard"), 0) << "not before the main thread's frame";
    Step();
    EXPECT_EQ(log.Count("New High Score posted to leaderboard"), 1);
}

TEST_F(GameServiceTest, SignedOutTheButtonDoesNothingAndAPostLogsItsFailure) {
    provider->signInSucceeds = false;
    Open();
    EXPECT_EQ(log.Count("Failed to log in"), 1);
    const size_t lines = log.Snapshot().size();
    first->ShowLeaderBoardUI();
    Step(2);
    EXPECT_EQ(log.Snapshot().size(), lines) << "no message";
    EXPECT_FALSE(GameServices::leaderboardShowing());
    EXPECT_EQ(provider->authenticateCalls, 1) << "no new sign-in attempt";
    first->PostToLeaderBoard(50);
    Step();
    EXPECT_EQ(log.Count("failed  to post High Score to leaderboard"), 1);
    EXPECT_EQ(provider->reports.size(), 1u) << "reported whether or not signed in";
}

TEST_F(GameServiceTest, SignedInTheButtonOpensTheLeaderboardScreen) {
    provider->page.entries = {{1, "p", "Tester", 900, 1766620800, true}};
    Open();
    first->ShowLeaderBoardUI();
    EXPECT_TRUE(log.Contains("Showing the leaderboard"));
    EXPECT_TRUE(GameServices::leaderboardShowing());
}

}  // namespace
}  // namespace af::test
