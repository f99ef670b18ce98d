// The local game-services provider: this player's profile and every reported score kept in tables of
// their own inside the settings file (which stays a valid settings store), best scores first with their
// dates, reports refused while signed out, and a file it cannot use reported as a failed sign-in.
#include "platform/gameservices/LocalGameServicesProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/settings/SqliteSettingsStore.h"
#include "support/LogCapture.h"

namespace af {
namespace {
namespace fs = std::filesystem;

class LocalGameServicesProviderTest : public ::testing::Test {
protected:
    LocalGameServicesProviderTest() {
        std::string pattern = (fs::temp_directory_path() / "af-gs-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        file = (fs::path(dir) / "settings.db").string();
    }
    ~LocalGameServicesProviderTest() override { fs::remove_all(dir); }

    // Runs one call and waits for its completion (which comes on the provider's thread).
    static bool SignIn(LocalGameServicesProvider& p) {
        std::atomic<int> result{-1};
        p.Authenticate([&](bool ok) { result = ok; });
        p.Flush();
        return result == 1;
    }
    static bool Report(LocalGameServicesProvider& p, int64_t score) {
        std::atomic<int> result{-1};
        p.ReportScore(score, "board", [&](bool ok) { result = ok; });
        p.Flush();
        return result == 1;
    }
    static LeaderboardPage Scores(LocalGameServicesProvider& p) {
        LeaderboardPage page;
        p.LoadScores("board", 10, [&](LeaderboardPage got) { page = std::move(got); });
        p.Flush();
        return page;
    }

    std::string dir, file;
    test::LogCapture log;
};

TEST_F(LocalGameServicesProviderTest, KeepsTheProfileAndScoresInTheSettingsFileBestFirst) {
    SqliteOpenError error;
    auto store = SqliteSettingsStore::Open(file, error);
    ASSERT_TRUE(store) << error.reason;
    store->SetString("highScore", "900");
    std::string name;
    {
        LocalGameServicesProvider provider(file);
        ASSERT_TRUE(SignIn(provider));
        name = provider.LocalPlayerName();
        EXPECT_EQ(name.rfind("Pilot ", 0), 0u) << name;
        for (int64_t s : {500, 900, 700}) EXPECT_TRUE(Report(provider, s));
        EXPECT_TRUE(Report(provider, 9'000'000'000'000LL)) << "64-bit scores";
    }
    LocalGameServicesProvider again(file);
    ASSERT_TRUE(SignIn(again));
    EXPECT_EQ(again.LocalPlayerName(), name) << "the same player on the next launch";
    const LeaderboardPage page = Scores(again);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.entries.size(), 4u);
    const int64_t expected[] = {9'000'000'000'000LL, 900, 700, 500};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page.entries[i].score, expected[i]);
        EXPECT_EQ(page.entries[i].rank, int(i) + 1);
        EXPECT_TRUE(page.entries[i].localPlayer);
        EXPECT_EQ(page.entries[i].playerName, name);
        EXPECT_LE(std::abs(page.entries[i].reportedAt - int64_t(std::time(nullptr))), 60);
    }
    // The settings store shares the file and still opens it as its own.
    store.reset();
    auto reopened = SqliteSettingsStore::Open(file, error);
    ASSERT_TRUE(reopened) << error.reason;
    EXPECT_EQ(reopened->GetString("highScore"), "900");
}

TEST_F(LocalGameServicesProviderTest, RefusesReportsWhileSignedOutAndSaysWhenItsFileIsUnusable) {
    {
        LocalGameServicesProvider provider(file);
        EXPECT_FALSE(Report(provider, 10)) << "nobody signed in yet";
        ASSERT_TRUE(SignIn(provider));
        EXPECT_TRUE(Scores(provider).entries.empty()) << "the refused report left nothing";
    }
    LocalGameServicesProvider nowhere((fs::path(dir) / "missing" / "settings.db").string());
    EXPECT_FALSE(SignIn(nowhere));
    EXPECT_FALSE(nowhere.IsAuthenticated());
    EXPECT_TRUE(log.Contains("Game services: cannot use"));
    EXPECT_FALSE(Report(nowhere, 10));
}

}  // namespace
}  // namespace af
