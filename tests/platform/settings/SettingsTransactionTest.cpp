// Transactions on the file store: what other connections see, and what a failing disk leaves.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/settings/PlayerPrefs.h"
#include "platform/settings/ReadFaultVfs.h"
#include "platform/settings/SettingsTestSupport.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace {

class SettingsTransactionTest : public test::StoreFileTest {
protected:
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
};

// Banking as the game does it: the total read in the transaction plus the run's amount.
void Bank(int amount) {
    PlayerPrefs::SetInt("coins", PlayerPrefs::GetInt("coins") + amount);
    PlayerPrefs::SetInt("gamePlay", PlayerPrefs::GetInt("gamePlay") + 1);
}

TEST_F(SettingsTransactionTest, NothingIsVisibleToAnotherConnectionBeforeTheCommit) {
    auto store = Open();
    PlayerPrefs::SetBackend(store.get());
    PlayerPrefs::SetInt("coins", 10);
    EXPECT_TRUE(PlayerPrefs::Transaction([&] {
        Bank(5);
        EXPECT_EQ(test::QueryOne(path, "SELECT value FROM prefs WHERE key = 'coins'"), "10");
    }));
    EXPECT_EQ(test::QueryOne(path, "SELECT value FROM prefs WHERE key = 'coins'"), "15");
    EXPECT_EQ(Open()->GetInt("gamePlay"), 1);
}

// A read that fails (not a missing key) must never lead to a write: the saved total would be
// replaced by the run's amount alone.
TEST_F(SettingsTransactionTest, AFailedReadRollsBackAndNoWriteFollowsIt) {
    test::ReadFaultVfs vfs;
    auto store = Open();
    PlayerPrefs::SetBackend(store.get());
    PlayerPrefs::SetInt("coins", 1000);
    PlayerPrefs::SetInt("gamePlay", 3);
    // Another copy of the game writes, so this connection must read the pages afresh.
    test::RunSql(path, "INSERT INTO prefs VALUES ('other', 1, 1)");
    test::LogCapture log;

    bool ok = PlayerPrefs::Transaction([&] {
        // The first page read of the body fails (what came before it is cached).
        vfs.failReads = true;
        const int coins = PlayerPrefs::GetInt("coins");
        vfs.failReads = false;
        PlayerPrefs::SetInt("coins", coins + 7);
        PlayerPrefs::SetInt("gamePlay", PlayerPrefs::GetInt("gamePlay") + 1);
        PlayerPrefs::SetInt("bossKill", 1);
        EXPECT_FALSE(PlayerPrefs::Transaction([] {})) << "a nested call sees the transaction is doomed";
    });

    EXPECT_FALSE(ok);
    auto fresh = Open();
    EXPECT_EQ(fresh->GetInt("coins"), 1000);
    EXPECT_EQ(fresh->GetInt("gamePlay"), 3);
    EXPECT_FALSE(fresh->HasKey("bossKill"));
    bool logged = false;
    for (const std::string& line : log.Snapshot())
        logged |= line.find("rolled back") != std::string::npos && line.find("\"coins\"") != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the failed read";

    // The store recovers: the next banking goes through on the stored total.
    EXPECT_TRUE(PlayerPrefs::Transaction([] { Bank(7); }));
    EXPECT_EQ(Open()->GetInt("coins"), 1007);
}

// Two copies of the game banking at the same moment: each adds to what the other committed.
TEST_F(SettingsTransactionTest, TwoConnectionsBankingAtOnceLoseNothing) {
    constexpr int kRuns = 100;
    std::vector<std::unique_ptr<SqliteSettingsStore>> stores;
    stores.push_back(Open());
    stores.push_back(Open());
    std::vector<std::thread> players;
    int failed = 0;
    std::mutex failedMutex;
    for (auto& store : stores)
        players.emplace_back([&, s = store.get()] {
            for (int i = 0; i < kRuns; ++i) {
                bool ok = s->Transaction([s] {
                    s->SetInt("coins", s->GetInt("coins") + 3);
                    s->SetInt("gamePlay", s->GetInt("gamePlay") + 1);
                });
                if (!ok) {
                    std::lock_guard<std::mutex> lock(failedMutex);
                    ++failed;
                }
            }
        });
    for (std::thread& player : players) player.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Open()->GetInt("coins"), 3 * 2 * kRuns);
    EXPECT_EQ(Open()->GetInt("gamePlay"), 2 * kRuns);
}

// Another program holding the write lock longer than the busy timeout: the transaction gives up
// whole, with a message, and writes nothing.
TEST_F(SettingsTransactionTest, AWriteLockHeldElsewhereFailsTheTransactionWhole) {
    auto store = Open();
    store->SetInt("coins", 9);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    test::LogCapture log;
    bool ran = false;
    EXPECT_FALSE(store->Transaction([&] {
        ran = true;
        store->SetInt("coins", 0);
    }));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(ran);
    EXPECT_EQ(store->GetInt("coins"), 9);
    ASSERT_FALSE(log.Snapshot().empty());
    EXPECT_NE(log.Snapshot().back().find("locked"), std::string::npos) << log.Snapshot().back();
}

}  // namespace
}  // namespace af
