// Start-up next to other running copies of the game and after crashes: a store in use is never
// moved aside, an interrupted move is finished, and rows that keep the table's rules survive a file
// turned down for others.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/settings/OpenSettingsStore.h"
#include "platform/settings/SettingsTestSupport.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/settings/StoreLock.h"

namespace af {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::vector<std::string> Names(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class StoreRepairTest : public ::testing::Test {
protected:
    test::LogCapture log;  // what the player is told is checked through the results
};

// Several copies starting at once on a new directory, and again on the file they made: each gets
// the file store and nothing is ever moved aside.
TEST_F(StoreRepairTest, CopiesStartingTogetherAllUseTheOneStore) {
    constexpr int kRounds = 10, kCopies = 4;
    for (int round = 0; round < kRounds; ++round) {
        test::TempDir tmp;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<SettingsOpenResult> results(kCopies);
            std::vector<std::thread> copies;
            for (int i = 0; i < kCopies; ++i)
                copies.emplace_back([&, i] { results[i] = OpenSettingsStore(tmp.path().string()); });
            for (std::thread& copy : copies) copy.join();
            for (int i = 0; i < kCopies; ++i) {
                EXPECT_TRUE(results[i].persistent) << "round " << round << " copy " << i;
                EXPECT_THAT(results[i].messages, ::testing::IsEmpty());
                results[i].store->SetInt("copy" + std::to_string(i), pass + 1);
            }
        }
        EXPECT_THAT(Names(tmp.path(), "settings.db.corrupt"), ::testing::IsEmpty()) << "round " << round;
        auto reopened = OpenSettingsStore(tmp.path().string());
        for (int i = 0; i < kCopies; ++i) EXPECT_EQ(reopened.store->GetInt("copy" + std::to_string(i)), 2);
    }
}

// While another copy holds the store, even a file that reads as damaged is left where it is.
TEST_F(StoreRepairTest, AFileAnotherCopyUsesIsNeverMovedAside) {
    test::TempDir tmp;
    const std::string path = tmp / "settings.db";
    test::WriteBytes(path, "not a store at all, as it reads to this copy");
    std::string error;
    StoreLock other = StoreLock::Open(path + ".lock", error);
    ASSERT_TRUE(other.Share(1000)) << error;

    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

    EXPECT_FALSE(result.persistent);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("another running copy of the game is using it"));
    EXPECT_EQ(test::ReadBytes(path), "not a store at all, as it reads to this copy");
    EXPECT_THAT(Names(tmp.path(), "settings.db.corrupt"), ::testing::IsEmpty());

    other.Release();
    EXPECT_TRUE(OpenSettingsStore(tmp.path().string()).persistent) << "once alone, the copy repairs it";
    EXPECT_EQ(Names(tmp.path(), "settings.db.corrupt").size(), 1u);
}

// A store with a row that breaks the kind rule (written by a tool that ignored the constraint).
void WriteStoreWithABadRow(const std::string& path) {
    {
        SqliteOpenError error;
        auto store = SqliteSettingsStore::Open(path, error);
        ASSERT_NE(store, nullptr) << error.reason;
        store->SetInt("coins", 1234);
        store->SetFloat("ATTACK_DMG", 2.5f);
        store->SetString("highScore", "987654");
    }
    test::RunSql(path, "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('broken', 7, 1)");
}

TEST_F(StoreRepairTest, RowsThatKeepTheRulesAreCarriedIntoTheNewStore) {
    test::TempDir tmp;
    const std::string path = tmp / "settings.db";
    WriteStoreWithABadRow(path);

    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

    ASSERT_TRUE(result.persistent);
    EXPECT_EQ(result.store->GetInt("coins"), 1234);
    EXPECT_EQ(result.store->GetFloat("ATTACK_DMG"), 2.5f);
    EXPECT_EQ(result.store->GetString("highScore"), "987654");
    EXPECT_FALSE(result.store->HasKey("broken"));
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("CHECK constraint"));
    EXPECT_THAT(result.messages[0], HasSubstr("The 3 settings that were intact were kept"));
    // The damaged file itself is kept aside, bad row and all.
    const std::vector<std::string> aside = Names(tmp.path(), "settings.db.corrupt-");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(test::QueryOne(tmp / aside[0], "SELECT kind FROM prefs WHERE key = 'broken'"), "7");
    EXPECT_THAT(Names(tmp.path(), "settings.db.new"), ::testing::IsEmpty());
}

// The states a kill leaves between the steps of a move, rebuilt by hand: the next start finishes
// the move, so the damaged file and its -wal end up together and the replacement takes its place.
TEST_F(StoreRepairTest, AMoveInterruptedAtAnyStepIsFinishedOnTheNextStart) {
    for (int done = 0; done <= 3; ++done) {
        SCOPED_TRACE("renames done before the kill: " + std::to_string(done));
        test::TempDir tmp;
        const std::string path = tmp / "settings.db";
        const std::string aside = tmp / "settings.db.corrupt-20260101-000000";
        test::WriteBytes(path, "damaged database");
        test::WriteBytes(path + "-wal", "its newest commits");
        test::WriteBytes(path + "-shm", "its index");
        {
            SqliteOpenError error;
            auto replacement = SqliteSettingsStore::Open(path + ".new", error);
            ASSERT_NE(replacement, nullptr) << error.reason;
            replacement->SetInt("coins", 77);
        }
        test::WriteBytes(path + ".moving", "settings.db.corrupt-20260101-000000");
        const char* order[] = {"-wal", "-shm", ""};
        for (int i = 0; i < done; ++i) fs::rename(path + order[i], aside + order[i]);

        SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

        ASSERT_TRUE(result.persistent);
        EXPECT_EQ(test::ReadBytes(aside), "damaged database");
        EXPECT_EQ(test::ReadBytes(aside + "-wal"), "its newest commits");
        EXPECT_EQ(test::ReadBytes(aside + "-shm"), "its index");
        EXPECT_EQ(result.store->GetInt("coins"), 77);
        EXPECT_FALSE(fs::exists(path + ".moving"));
        EXPECT_THAT(result.messages, ::testing::Contains(HasSubstr("interrupted move")));
    }
}

// A -wal without its database (left by a move that renamed the database first) goes to the
// damaged file it belongs to instead of being dropped or replayed into a new store.
TEST_F(StoreRepairTest, AnOrphanWalIsKeptWithItsDatabase) {
    test::TempDir tmp;
    const std::string path = tmp / "settings.db";
    test::WriteBytes(tmp / "settings.db.corrupt-20260101-000000", "moved database");
    test::WriteBytes(path + "-wal", "orphan commits");

    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

    ASSERT_TRUE(result.persistent);
    EXPECT_EQ(test::ReadBytes(tmp / "settings.db.corrupt-20260101-000000-wal"), "orphan commits");
    EXPECT_THAT(result.messages, ::testing::Contains(HasSubstr("had no database beside it")));
    EXPECT_FALSE(result.store->HasKey("coins"));
}

// A file another program keeps locked is left alone, and the player is told it is locked rather
// than what SQLite's wording would suggest.
TEST_F(StoreRepairTest, AFileLockedElsewhereIsNamedAsLocked) {
    test::TempDir tmp;
    const std::string path = tmp / "settings.db";
    { OpenSettingsStore(tmp.path().string()).store->SetInt("coins", 12); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 13 WHERE key = 'coins';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(result.persistent);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("locked by another program"));
    EXPECT_THAT(Names(tmp.path(), "settings.db.corrupt"), ::testing::IsEmpty());
    EXPECT_EQ(OpenSettingsStore(tmp.path().string()).store->GetInt("coins"), 12);
}

}  // namespace
}  // namespace af
