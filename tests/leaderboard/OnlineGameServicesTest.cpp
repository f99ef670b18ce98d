// The game on the online leaderboard: the online provider signing in once and keeping its sign-in, a
// game over posting the new best that the leaderboard screen then shows with the player's rank, and a
// server that is gone or stalls giving the failure lines while the frames go on.
#include "platform/gameservices/OnlineGameServicesProvider.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "leaderboard/LeaderboardServers.h"
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/LeaderboardScreen.h"
#include "run/RunFixture.h"
#include "services/GameService.h"
#include "support/ScriptedAdNetwork.h"

namespace af::test {
namespace {

using nlohmann::json;
using Keys = OnlineGameServicesKeys;

class OnlineGameServicesTest : public RunFixture {
protected:
    void SetUp() override {
        if (LeaderboardServers::RedisServerPath().empty())
            GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it): the online leaderboard tests need it";
        std::string why;
        ASSERT_TRUE(servers.Start(why)) << why;
    }
    ~OnlineGameServicesTest() override { GameServices::InstallProvider(nullptr); }

    std::shared_ptr<OnlineGameServicesProvider> Provider(double totalTimeout = 5) const {
        return std::make_shared<OnlineGameServicesProvider>(
            OnlineGameServicesSettings{servers.url(), {2, totalTimeout}, "Tester"});
    }
    static bool SignIn(OnlineGameServicesProvider& p) {
        std::promise<bool> done;
        p.Authenticate([&done](bool ok) { done.set_value(ok); });
        p.Flush();
        return done.get_future().get();
    }
    // A rival registered and scored straight on the server.
    void Rival(const std::string& name, int64_t score) const {
        httplib::Client c("127.0.0.1", servers.port());
        auto r = c.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
        ASSERT_TRUE(r && r->status == 201);
        const std::string token = json::parse(r->body)["token"];
        r = c.Post((Board() + "/scores").c_str(), {{"Authorization", "Bearer " + token}},
                   json{{"score", score}}.dump(), "application/json");
        ASSERT_TRUE(r && r->status == 200);
    }
    static std::string Board() { return std::string("/v1/leaderboards/") + LeaderboardServers::kBoard; }
    std::string Keys(const std::string& pattern) const { return servers.Redis({"KEYS", pattern}); }

    // Steps frames (the network answers on its own thread meanwhile) until the condition holds or ten
    // seconds of wall-clock time have gone; returns the frames stepped, or -1.
    int FramesUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int frames = 1; std::chrono::steady_clock::now() < until; ++frames) {
            Frame();
            if (condition()) return frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    // The game with the online provider: its first frame signs in.
    void StartGame(std::shared_ptr<OnlineGameServicesProvider> provider) {
        GameServices::InstallProvider(std::move(provider));
        Start(1);
    }
    void LoseWith(int64_t score) {
        run->score = score;
        run->GameOver();
    }
    LeaderboardScreen& Screen() { return engine.GetSystem<GameServicesSystem>().screen(); }

    ScriptedAdNetworkScope network;
    LeaderboardServers servers;
};

TEST_F(OnlineGameServicesTest, SignInRegistersOnceAndKeepsTheSignInForTheNextStart) {
    auto first = Provider();
    ASSERT_TRUE(SignIn(*first));
    EXPECT_TRUE(first->IsAuthenticated());
    EXPECT_EQ(first->LocalPlayerName(), "Tester");
    const std::string id = store.GetString(Keys::playerId), token = store.GetString(Keys::token);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(token.rfind(id + ".", 0), 0u);
    EXPECT_EQ(store.GetString(Keys::server), servers.url());
    EXPECT_EQ(Keys("lb:player:*"), "lb:player:" + id);

    // The next start signs in with the kept token: nobody new is registered.
    auto next = Provider();
    ASSERT_TRUE(SignIn(*next));
    EXPECT_EQ(Keys("lb:player:*"), "lb:player:" + id);
    EXPECT_EQ(store.GetString(Keys::token), token);

    // A server whose data is gone no longer knows the player: the sign-in registers anew.
    servers.Redis({"FLUSHALL"});
    auto afterWipe = Provider();
    ASSERT_TRUE(SignIn(*afterWipe));
    EXPECT_NE(store.GetString(Keys::playerId), id);
    EXPECT_EQ(Keys("lb:player:*"), "lb:player:" + store.GetString(Keys::playerId));
    for (const std::string& line : log.Snapshot()) {
        EXPECT_EQ(line.find(token.substr(33)), std::string::npos) << "the token reached the log";
        EXPECT_EQ(line.find(store.GetString(Keys::token).substr(33)), std::string::npos) << "the token reached the log";
    }
}

TEST_F(OnlineGameServicesTest, AGameOverPostsTheNewBestAndTheLeaderboardShowsItWithTheRank) {
    for (int i = 1; i <= 11; ++i) Rival("Rival " + std::to_string(i), 100 * i);
    StartGame(Provider());
    ASSERT_GT(FramesUntil([&] { return Logged("Signed in to game services"); }), 0);
    LoseWith(650);
    ASSERT_GT(FramesUntil([&] { return Logged("New High Score posted to leaderboard"); }), 0);
    const std::string id = store.GetString(Keys::playerId);
    const json mine = json::parse(httplib::Client("127.0.0.1", servers.port()).Get((Board() + "/players/" + id).c_str())->body);
    EXPECT_EQ(mine["score"], 650);
    EXPECT_EQ(mine["rank"], 6);
    EXPECT_EQ(GameService::instance->scoresAcknowledged, 1);

    GameService::instance->ShowLeaderBoardUI();
    ASSERT_GT(FramesUntil([&] { return Screen().phase() == LeaderboardScreen::Phase::Shown; }), 0);
    const LeaderboardPage& page = Screen().page();
    ASSERT_EQ(page.entries.size(), 10u) << "the top ten";
    EXPECT_EQ(page.entries[0].playerName, "Rival 11");
    EXPECT_EQ(page.entries[0].score, 1100);
    for (size_t i = 1; i < page.entries.size(); ++i) EXPECT_GT(page.entries[i - 1].score, page.entries[i].score);
    EXPECT_TRUE(page.entries[5].localPlayer);
    EXPECT_EQ(page.entries[5].playerName, "Tester");
    EXPECT_EQ(page.entries[5].score, 650);
    ASSERT_TRUE(page.localEntry);
    EXPECT_EQ(page.localEntry->rank, 6);

    // Pushed out of the top ten (by rivals tied for first), the player still sees their own rank.
    Screen().Close();
    for (int i = 0; i < 10; ++i) Rival("Ace " + std::to_string(i), 5000);
    GameService::instance->ShowLeaderBoardUI();
    ASSERT_GT(FramesUntil([&] { return Screen().phase() == LeaderboardScreen::Phase::Shown; }), 0);
    EXPECT_EQ(Screen().page().entries.back().rank, 1) << "ties share the first place";
    for (const LeaderboardEntry& e : Screen().page().entries) EXPECT_FALSE(e.localPlayer);
    ASSERT_TRUE(Screen().page().localEntry);
    EXPECT_EQ(Screen().page().localEntry->rank, 16);
}

TEST_F(OnlineGameServicesTest, AServerThatIsGoneGivesTheFailureLines) {
    servers.KillServer();
    StartGame(Provider());
    ASSERT_GT(FramesUntil([&] { return Logged("Failed to log in"); }), 0);
    EXPECT_TRUE(Logged("Online leaderboard: registration at " + servers.url() + " failed"));
    LoseWith(650);
    ASSERT_GT(FramesUntil([&] { return Logged("failed  to post High Score to leaderboard"); }), 0);
    EXPECT_EQ(store.GetString("highScore"), "650") << "the best is kept in the saved progress either way";
}

TEST_F(OnlineGameServicesTest, AStalledServerTimesOutWhileTheFramesGoOn) {
    StartGame(Provider(1.0));
    ASSERT_GT(FramesUntil([&] { return Logged("Signed in to game services"); }), 0);
    servers.PauseServer();  // connections are taken by the kernel and never answered
    LoseWith(650);
    const int frames = FramesUntil([&] { return Logged("failed  to post High Score to leaderboard"); });
    servers.ResumeServer();
    ASSERT_GT(frames, 0);
    // The post waited its one-second timeout on the worker; the frames never did.
    EXPECT_GT(frames, 30);
    EXPECT_TRUE(Logged("Online leaderboard: score report at " + servers.url() + " failed"));
}

}  // namespace
}  // namespace af::test
