// The leaderboard server against a real Redis: registration, reports that keep only a higher best, the
// top of a board in order with ties sharing a rank, one player's rank, every bad input refused with its
// status and nothing stored, Redis going away and coming back, the per-minute report limit held across
// two servers, and no secret in the server's log.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "leaderboard/LeaderboardServers.h"

namespace af::test {
namespace {

using nlohmann::json;

// What a request brought back. The status stays 0 when no HTTP answer came at all, which no
// expected status equals, so a dead server fails a check instead of passing for a refusal.
struct Answer {
    int status = 0;
    json body;
};

class LeaderboardServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (LeaderboardServers::RedisServerPath().empty())
            GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it): the leaderboard server tests need it";
        std::string why;
        ASSERT_TRUE(servers.Start(why, serverOptions)) << why;
    }

    // Static and given a port so that a test can address either of two servers; the overload below
    // goes to the first one. Each call opens its own client, so several threads can call at once.
    static Answer Call(int port, const std::string& method, const std::string& path, const std::string& body = "",
                       const std::string& token = "") {
        httplib::Client client("127.0.0.1", port);
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto r = method == "POST" ? client.Post(path.c_str(), headers, body, "application/json")
                                  : client.Get(path.c_str(), headers);
        if (!r) return {};
        // With exceptions off, a body that is not JSON becomes a discarded value; it is not an
        // object, so the checks on the body fail instead of the parse throwing.
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& token = "") const {
        return Call(servers.port(), method, path, body, token);
    }

    struct Player {
        std::string id, token;
    };
    Player Register(const std::string& name) const {
        const Answer a = Call("POST", "/v1/players", json{{"name", name}}.dump());
        EXPECT_EQ(a.status, 201) << a.body.dump();
        // Leaves before the fields are read: a const json must not be indexed with a key it lacks.
        if (a.status != 201) return {};
        return {a.body["playerId"], a.body["token"]};
    }
    // The score is pasted in as text, so the digits reach the server exactly as the test wrote
    // them, with no number type in between.
    Answer Report(const Player& p, const std::string& score, const std::string& board = LeaderboardServers::kBoard) const {
        return Call("POST", "/v1/leaderboards/" + board + "/scores", "{\"score\": " + score + "}", p.token);
    }
    static std::string Board() { return std::string("/v1/leaderboards/") + LeaderboardServers::kBoard; }

    std::vector<std::string> serverOptions;
    LeaderboardServers servers;
};

// Servers that allow four reports a minute.
class LeaderboardServerLimitTest : public LeaderboardServerTest {
protected:
    // The options have to be in place before SetUp hands them to Start, and the constructor runs
    // first.
    LeaderboardServerLimitTest() { serverOptions = {"--reports-per-minute", "4"}; }
};

// Scores 900, 500 and 500 must rank 1, 2 and 2: a rank is one more than the number of players with
// a higher score.
TEST_F(LeaderboardServerTest, KeepsEachPlayersBestAndReadsTheTopInOrderWithTies) {
    const Player ada = Register("Ada"), bo = Register("  Bö Ünïcødé  "), cy = Register("Cy"), dee = Register("Dee");
    Answer a = Report(ada, "500");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body["improved"], true);
    EXPECT_EQ(a.body["rank"], 1);
    a = Report(ada, "300");
    EXPECT_EQ(a.status, 200) << "a lower score is accepted";
    EXPECT_EQ(a.body["improved"], false);
    EXPECT_EQ(a.body["best"], 500) << "and leaves the best unchanged";
    EXPECT_EQ(Report(ada, "500").body["improved"], false) << "an equal score is no improvement";
    Report(bo, "500");
    Report(cy, "900");

    a = Call("GET", Board() + "/top");
    ASSERT_EQ(a.status, 200);
    ASSERT_EQ(a.body["entries"].size(), 3u) << "a player without a score is not on the board";
    const json& e = a.body["entries"];
    EXPECT_EQ(e[0]["name"], "Cy");
    EXPECT_EQ(e[0]["rank"], 1);
    EXPECT_EQ(e[1]["score"], 500);
    EXPECT_EQ(e[2]["score"], 500);
    EXPECT_EQ(e[1]["rank"], 2) << "a tie shares its rank";
    EXPECT_EQ(e[2]["rank"], 2);
    // The order inside a tie is left open, so both tied names are searched. dump() writes UTF-8 as
    // it is, without escapes, so the literal can be found.
    EXPECT_EQ(json::array({e[1]["name"], e[2]["name"]}).dump().find("Bö Ünïcødé") != std::string::npos, true)
        << "the name is kept trimmed, in full UTF-8";
    EXPECT_GT(e[0]["reportedAt"].get<int64_t>(), 1700000000);
    EXPECT_EQ(Call("GET", Board() + "/top?count=1").body["entries"].size(), 1u);

    a = Call("GET", Board() + "/players/" + bo.id);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body["rank"], 2);
    EXPECT_EQ(a.body["score"], 500);
    EXPECT_EQ(Call("GET", Board() + "/players/" + dee.id).status, 404) << "no score yet";
    EXPECT_EQ(Call("GET", "/v1/players/me", "", dee.token).body["name"], "Dee");

    // The whole 63-bit range is exact, beyond the 2^53 a sorted set's double holds exactly.
    EXPECT_EQ(Report(dee, "9007199254740993").body["best"], 9007199254740993LL);
    EXPECT_EQ(Report(dee, "9007199254740994").body["improved"], true);
    // The largest signed 64-bit number, 2^63 - 1; one more is refused with 400 in the next test.
    EXPECT_EQ(Report(dee, "9223372036854775807").body["best"], 9223372036854775807LL);
    EXPECT_EQ(Call("GET", Board() + "/top").body["entries"][0]["score"], 9223372036854775807LL);
    // Boards are apart.
    EXPECT_EQ(Call("GET", "/v1/leaderboards/other_board/top").body["entries"].size(), 0u);

    const std::string log = servers.ServerLog();
    for (const Player& p : {ada, bo, cy, dee}) {
        // A token is the player id, a dot and the secret. The id may be seen, since it names the
        // player in requests; the part after the dot must not appear.
        const std::string secret = p.token.substr(p.token.find('.') + 1);
        EXPECT_EQ(log.find(secret), std::string::npos) << "a token reached the log";
        EXPECT_EQ(servers.StoredState().find(secret), std::string::npos) << "a token was stored as it is";
    }
    // Finding a normal request line shows that the log is really being written, so the searches
    // above did not pass on an empty text.
    EXPECT_NE(log.find("POST /v1/leaderboards/astrofray_high_score/scores 200"), std::string::npos);
}

// Ada already has 100 on the board, and most of the refused reports carry more than that, so one
// that slipped through would raise the best and change the snapshot.
TEST_F(LeaderboardServerTest, RefusesBadInputWithItsStatusAndStoresNothing) {
    const Player ada = Register("Ada");
    Report(ada, "100");
    const Player other = Register("Other");
    std::string forged = ada.token;
    // Changes the last digit and nothing else: the id still names Ada and the length is right, so
    // only the check of the secret can refuse it.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // The right shape, 32 characters, a dot and 64 more, but with an id that was not registered.
    const std::string unknown = std::string(32, 'a') + "." + std::string(64, 'b');
    // Filler that takes a body over the size limit, which must answer 413 rather than 400.
    const std::string big(2000, 'x');
    struct Case {
        const char* what;
        std::string method, path, body, token;
        int status;
    } cases[] = {
        {"no token", "POST", Board() + "/scores", R"({"score": 1000})", "", 401},
        {"a forged token", "POST", Board() + "/scores", R"({"score": 1000})", forged, 401},
        {"an unknown player", "POST", Board() + "/scores", R"({"score": 1000})", unknown, 401},
        {"a token of the wrong shape", "POST", Board() + "/scores", R"({"score": 1000})", "abc", 401},
        {"a kept sign-in checked with a forged token", "GET", "/v1/players/me", "", forged, 401},
        {"a negative score", "POST", Board() + "/scores", R"({"score": -1})", ada.token, 400},
        {"a fraction", "POST", Board() + "/scores", R"({"score": 1000.5})", ada.token, 400},
        {"an exponent", "POST", Board() + "/scores", R"({"score": 1e3})", ada.token, 400},
        {"a score in a string", "POST", Board() + "/scores", R"({"score": "1000"})", ada.token, 400},
        {"2^63", "POST", Board() + "/scores", R"({"score": 9223372036854775808})", ada.token, 400},
        {"past 64 bits", "POST", Board() + "/scores", R"({"score": 18446744073709551616})", ada.token, 400},
        {"no score", "POST", Board() + "/scores", R"({"points": 1000})", ada.token, 400},
        {"a body that is not JSON", "POST", Board() + "/scores", "score=1000", ada.token, 400},
        {"a body over the limit", "POST", Board() + "/scores", R"({"score": 1000, "pad": ")" + big + "\"}", ada.token, 413},
        {"an unknown leaderboard", "POST", "/v1/leaderboards/nope/scores", R"({"score": 1000})", ada.token, 404},
        {"an unknown leaderboard read", "GET", "/v1/leaderboards/nope/top", "", "", 404},
        {"a count of 0", "GET", Board() + "/top?count=0", "", "", 400},
        {"a count over the most", "GET", Board() + "/top?count=101", "", "", 400},
        {"an empty name", "POST", "/v1/players", R"({"name": ""})", "", 400},
        {"a name of spaces", "POST", "/v1/players", R"({"name": "   "})", "", 400},
        {"a name too long", "POST", "/v1/players", R"({"name": "abcdefghijklmnopqrstuvwxy"})", "", 400},
        {"a name with a newline", "POST", "/v1/players", R"({"name": "Ada\nBo"})", "", 400},
        {"a name with a control", "POST", "/v1/players", R"({"name": "Ada\u0007"})", "", 400},
        {"a name with a C1 control", "POST", "/v1/players", R"({"name": "Ada\u0085"})", "", 400},
        {"a name that is not text", "POST", "/v1/players", R"({"name": 7})", "", 400},
        {"no name", "POST", "/v1/players", R"({})", "", 400},
        {"a name body over the limit", "POST", "/v1/players", R"({"name": ")" + big + "\"}", "", 413},
    };
    // Taken after the last registration, so that from here on a difference can only come from a
    // request that should have been refused.
    const std::string before = servers.StoredState();
    for (const Case& c : cases) {
        const Answer a = Call(c.method, c.path, c.body, c.token);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_TRUE(a.body.is_object() && a.body.contains("error")) << c.what << ": a refusal says why";
        EXPECT_EQ(servers.StoredState(), before) << c.what << " changed what is stored";
    }
    // Invalid UTF-8 cannot be written in a JSON literal above.
    EXPECT_EQ(Call("POST", "/v1/players", std::string("{\"name\": \"A\xC3\x28\"}")).status, 400);
    EXPECT_EQ(servers.StoredState(), before);
    EXPECT_EQ(Report(other, "5").status, 200) << "the refusals left the server working";
}

// Redis is killed twice: once with a restart before the next request, which must then succeed, and
// once for good, when the server must still answer, with 503 and an error.
TEST_F(LeaderboardServerTest, WhileRedisIsAwayItAnswers503AndItRecoversWithTheScoresKept) {
    const Player ada = Register("Ada");
    ASSERT_EQ(Report(ada, "100").status, 200);
    // Reads at once leave several connections waiting in the server's pool.
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i) readers.emplace_back([this] { Call("GET", Board() + "/top"); });
    for (std::thread& t : readers) t.join();

    // Redis restarts between two requests: the pooled connections died with it, yet the next request works.
    servers.KillRedis();
    std::string why;
    ASSERT_TRUE(servers.RestartRedis(why)) << why;
    const Answer a = Report(ada, "150");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body["best"], 150);
    EXPECT_EQ(Report(ada, "120").body["best"], 150) << "the 100 came back from the append-only file";

    servers.KillRedis();
    // One request of each kind, a write, a board read, the health check and a registration; the
    // list sends them in this order before the first one is checked.
    for (const Answer& refused : {Report(ada, "200"), Call("GET", Board() + "/top"), Call("GET", "/healthz"),
                                  Call("POST", "/v1/players", R"({"name": "Bo"})")}) {
        EXPECT_EQ(refused.status, 503);
        EXPECT_TRUE(refused.body.contains("error"));
    }
    EXPECT_NE(servers.ServerLog().find("storage: "), std::string::npos) << "the reason is in the log";
}

// Reports alternate between two servers, two to each. A count kept inside a server would stand at
// 2 and let the fifth report through; only a count shared through Redis reaches 4.
TEST_F(LeaderboardServerLimitTest, ThePerMinuteReportLimitHoldsAcrossServers) {
    std::string why;
    // Starts with the same limit of 4, because the options given to Start are kept for later
    // servers.
    const int second = servers.StartAnotherServer(why);
    ASSERT_NE(second, 0) << why;
    // The limit counts per wall-clock minute: keep the whole test inside one.
    const std::time_t now = std::time(nullptr);
    // At second 55 this sleeps 61 - 55 = 6 seconds, into second 1 of the next minute; at second 50
    // or earlier at least ten seconds are left.
    if (now % 60 > 50) std::this_thread::sleep_for(std::chrono::seconds(61 - now % 60));
    const Player ada = Register("Ada");
    for (int i = 0; i < 4; ++i) {
        const int port = i % 2 ? second : servers.port();
        EXPECT_EQ(Call(port, "POST", Board() + "/scores", "{\"score\": " + std::to_string(10 + i) + "}", ada.token).status, 200);
    }
    const std::string before = servers.StoredState();
    // The four accepted scores rose from 10 to 13. 999 would beat that, so if the limit let it in,
    // both the snapshot and the score read below would show it.
    const Answer a = Call(second, "POST", Board() + "/scores", R"({"score": 999})", ada.token);
    EXPECT_EQ(a.status, 429);
    EXPECT_EQ(servers.StoredState(), before);
    EXPECT_EQ(Call("GET", Board() + "/players/" + ada.id).body["score"], 13);
    EXPECT_EQ(Report(Register("Bo"), "1").status, 200) << "another player has a limit of their own";
}

}  // namespace
}  // namespace af::test
