// Start-up of the store: where it lives, and what happens to files and directories that cannot
// serve as the store. Nothing here may crash the game or destroy what the player saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "platform/settings/OpenSettingsStore.h"
#include "platform/settings/SettingsTestSupport.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Directory iteration order is unspecified, so the names are sorted. A name sorts before the same
// name with a suffix, which is why callers can take element 0 as the moved database and the "-shm"
// and "-wal" names that follow as its companions.
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A real store file with enough rows to span many pages, closed cleanly.
void WriteStoreWithProgress(const std::string& path) {
    SqliteOpenError error;
    auto store = SqliteSettingsStore::Open(path, error);
    // ASSERT only leaves this helper, not the test that called it, and it compiles here because
    // the function returns void.
    ASSERT_NE(store, nullptr) << error.reason;
    // 400 values of 200 characters make 80,000 bytes, so the cuts and overwrites done by the
    // damage cases land inside real data. The remainder is taken before the addition: key27 holds
    // 200 times 'b', since 27 % 26 is 1.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// The seed is fixed, so every run damages files with the same bytes and a failure can be repeated.
std::string RandomBytes(std::size_t count) {
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

TEST(OpenSettingsStoreTest, CreatesTheDirectoryAndKeepsValuesAcrossLaunches) {
    test::TempDir tmp;
    // Three missing levels, so creating just the last directory would not be enough.
    const fs::path dir = tmp.path() / "nested" / "save" / "dir";
    {
        // The inner scope closes this store before the second open, so the 77 read back has to
        // come from the file.
        SettingsOpenResult result = OpenSettingsStore(dir.string());
        ASSERT_TRUE(result.persistent);
        EXPECT_EQ(result.path, (dir / "settings.db").string());
        EXPECT_TRUE(result.messages.empty());
        result.store->SetInt("coins", 77);
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "settings.db"));
    SettingsOpenResult again = OpenSettingsStore(dir.string());
    ASSERT_TRUE(again.persistent);
    EXPECT_EQ(again.store->GetInt("coins"), 77);
}

TEST(OpenSettingsStoreTest, WithoutASaveDirTheEnvironmentChoosesTheDirectory) {
    test::TempDir tmp;
    const std::string xdg = tmp / "xdg";
    const std::string home = tmp / "home";
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::string expectedDir;
    };
    // The XDG variable wins only when it holds an absolute path. Unset, empty and relative values
    // all lead to the same directory under HOME, so "relative/data" never makes the save depend on
    // the current directory.
    const Case cases[] = {
        {xdg, xdg + "/astrofray"},
        {std::nullopt, home + "/.local/share/astrofray"},
        {std::string(""), home + "/.local/share/astrofray"},
        {std::string("relative/data"), home + "/.local/share/astrofray"},
    };
    test::ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        // The placeholder tells the unset case from the empty one, which would otherwise leave the
        // same blank trace.
        SCOPED_TRACE(c.xdgDataHome.value_or("(unset)"));
        test::ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        SettingsOpenResult result = OpenSettingsStore("");
        EXPECT_TRUE(result.persistent);
        EXPECT_EQ(result.path, c.expectedDir + "/settings.db");
        EXPECT_TRUE(fs::is_regular_file(result.path));
    }
}

TEST(OpenSettingsStoreTest, NoDirectoryKnownFallsBackToMemory) {
    // Both variables are unset because either one would give the empty argument a directory to
    // resolve to.
    test::ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    test::ScopedEnv homeEnv("HOME", std::nullopt);
    test::LogCapture log;
    SettingsOpenResult result = OpenSettingsStore("");
    EXPECT_FALSE(result.persistent);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr("HOME"));
    // The same text has to reach both the caller and the log. It is matched as a substring, so a
    // log line may carry more around it.
    EXPECT_THAT(log.Snapshot(), ::testing::Contains(HasSubstr(result.messages[0])));
    result.store->SetInt("coins", 3);
    EXPECT_EQ(result.store->GetInt("coins"), 3);
}

TEST(OpenSettingsStoreTest, ZeroLengthFileIsANewStore) {
    test::TempDir tmp;
    // SQLite treats a file of zero bytes as an empty database, so this must count as a first
    // launch and not as damage.
    test::WriteBytes(tmp / "settings.db", "");
    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());
    ASSERT_TRUE(result.persistent);
    EXPECT_TRUE(result.messages.empty());
    // The prefix stops before the hyphen, so a moved file would be noticed whatever follows
    // "corrupt" in its name.
    EXPECT_TRUE(FilesStartingWith(tmp.path(), "settings.db.corrupt").empty());
    result.store->SetFloat("ATTACK_DMG", 3.5f);
    EXPECT_EQ(result.store->GetFloat("ATTACK_DMG"), 3.5f);
}

// One way to spoil a store file. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores; make receives a path in a new temporary directory and has to
// create the file itself.
struct DamagedFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// The cases cover broken store files, bytes that are no database at all, and healthy databases
// that belong to something else. All of them must end the same way: moved aside, with a fresh
// store in their place.
const DamagedFile kDamagedFiles[] = {
    {"TruncatedDatabase",
     [](const std::string& path) {
         WriteStoreWithProgress(path);
         // The start of the file stays intact, so its header still looks right while the later
         // pages it counts on are gone.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"HeaderOnly",
     [](const std::string& path) {
         WriteStoreWithProgress(path);
         // An SQLite header takes 100 bytes, so 60 keep the signature at the start but not the
         // whole header.
         fs::resize_file(path, 60);
     }},
    {"DamagedPage",
     [](const std::string& path) {
         WriteStoreWithProgress(path);
         // Opening for both input and output keeps the existing contents; output alone would empty
         // the file.
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         // With 4096-byte pages this is offset 20,580, inside the sixth page, and the 3000 bytes
         // of noise end at 23,580, before that page does. The header and first page stay whole, so
         // a check of the header alone would accept the file.
         file.seekp(4096 * 5 + 100);
         const std::string noise = RandomBytes(3000);
         file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
     }},
    {"RandomBytes", [](const std::string& path) { test::WriteBytes(path, RandomBytes(8192)); }},
    {"ShortText", [](const std::string& path) { test::WriteBytes(path, "coins=5\n"); }},
    {"AnotherSchema",
     [](const std::string& path) {
         test::RunSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"AnotherApplication",
     [](const std::string& path) { test::RunSql(path, "PRAGMA application_id = 1234; CREATE TABLE t (x);"); }},
    {"OurMarksWithoutTheTable",
     [](const std::string& path) {
         // The application id is the store's own, so looking at the marks is not enough to turn
         // this file down; the tables have to be looked at too.
         test::RunSql(path, "PRAGMA application_id = " + std::to_string(SqliteSettingsStore::kApplicationId) +
                                "; PRAGMA user_version = 1; CREATE TABLE other (x);");
     }},
};

class DamagedSettingsFileTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedSettingsFileTest, IsMovedAsideAndAFreshStoreStartsOnDefaults) {
    test::TempDir tmp;
    const std::string path = tmp / "settings.db";
    GetParam().make(path);
    // The bytes are taken before the store opens, as the later comparison must show that looking
    // at the file did not change it.
    const std::string original = test::ReadBytes(path);
    test::LogCapture log;

    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

    ASSERT_TRUE(result.persistent);
    EXPECT_EQ(result.path, path);
    // SQLite's own -wal/-shm, if it made any while looking, go along under the same name.
    const std::vector<std::string> aside = FilesStartingWith(tmp.path(), "settings.db.corrupt-");
    // This has to stop the test when nothing was moved, because the lines below index element 0.
    ASSERT_FALSE(aside.empty());
    // regex_match needs the whole name to fit, eight digits, a hyphen and six digits, so this also
    // proves that element 0 is the database and not one of its companions.
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})"))) << aside[0];
    for (const std::string& name : aside)
        EXPECT_TRUE(name == aside[0] || name == aside[0] + "-wal" || name == aside[0] + "-shm") << name;
    EXPECT_EQ(test::ReadBytes(tmp / aside[0]), original) << "the damaged file must be kept as it was";

    ASSERT_EQ(result.messages.size(), 1u);
    // The trailing space matters: the moved file's path begins with the original path, so without
    // the space a message naming only the new place would pass.
    EXPECT_THAT(result.messages[0], HasSubstr(path + " "));
    EXPECT_THAT(result.messages[0], HasSubstr(tmp / aside[0]));
    EXPECT_THAT(log.Snapshot(), ::testing::Contains(HasSubstr(result.messages[0])));

    // Several of the damaged files were built from a store holding key1, so finding it here would
    // mean old data had leaked into the fresh store.
    EXPECT_FALSE(result.store->HasKey("key1"));
    EXPECT_EQ(result.store->GetInt("coins", 0), 0);
    result.store->SetInt("coins", 5);
    // The store is closed first, so the reopened one has to find the 5 in the file.
    result.store.reset();
    EXPECT_EQ(OpenSettingsStore(tmp.path().string()).store->GetInt("coins"), 5);
}

// The case name ends the test's name, so a failure shows which damage caused it, for example
// ".../HeaderOnly".
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettingsFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

// A WAL left beside a damaged file belongs to it; left in place it would be replayed into the
// fresh store.
TEST(OpenSettingsStoreTest, CompanionFilesMoveWithTheDamagedFile) {
    test::TempDir tmp;
    test::WriteBytes(tmp / "settings.db", RandomBytes(4096));
    test::WriteBytes(tmp / "settings.db-wal", "wal bytes");
    test::WriteBytes(tmp / "settings.db-shm", "shm bytes");
    SettingsOpenResult result = OpenSettingsStore(tmp.path().string());
    ASSERT_TRUE(result.persistent);
    const std::vector<std::string> aside = FilesStartingWith(tmp.path(), "settings.db.corrupt-");
    // The database and its two companions, in sorted order, so element 0 is the bare name that the
    // other two extend.
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(test::ReadBytes(tmp / (aside[0] + "-wal")), "wal bytes");
    EXPECT_EQ(test::ReadBytes(tmp / (aside[0] + "-shm")), "shm bytes");
}

// The moved file's name is stamped to the second, so two rounds this close together normally want
// the same name. The second must get another one instead of replacing the first. Should the clock
// tick in between, the expectations still hold.
TEST(OpenSettingsStoreTest, DamageTwiceInOneSecondKeepsBothFiles) {
    test::TempDir tmp;
    for (const char* content : {"first damage", "second damage"}) {
        test::WriteBytes(tmp / "settings.db", content);
        // The result is a temporary, so its store is closed at the end of this statement, before
        // the next round writes over the file.
        ASSERT_TRUE(OpenSettingsStore(tmp.path().string()).persistent);
    }
    std::vector<std::string> kept;
    for (const std::string& name : FilesStartingWith(tmp.path(), "settings.db.corrupt-"))
        kept.push_back(test::ReadBytes(tmp / name));
    // The order is left open because the names need not sort in the order the damage happened.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre("first damage", "second damage"));
}

// Root ignores permission bits, so creation is made impossible by a regular file in the path.
TEST(OpenSettingsStoreTest, DirectoryThatCannotBeCreatedFallsBackToMemory) {
    test::TempDir tmp;
    test::WriteBytes(tmp / "afile", "not a directory");
    // The parent of "sub" is a regular file, so the system refuses with "Not a directory", the
    // reason the message is expected to pass on.
    const std::string dir = tmp / "afile/sub";
    test::LogCapture log;

    SettingsOpenResult result = OpenSettingsStore(dir);

    EXPECT_FALSE(result.persistent);
    ASSERT_NE(result.store, nullptr);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_THAT(result.messages[0], HasSubstr(dir));
    EXPECT_THAT(result.messages[0], HasSubstr("Not a directory"));
    EXPECT_THAT(log.Snapshot(), ::testing::Contains(HasSubstr(dir)));
    result.store->SetString("highScore", "10");
    EXPECT_EQ(result.store->GetString("highScore"), "10");
    // The file standing in the way must not be removed or replaced to make room for the directory.
    EXPECT_EQ(test::ReadBytes(tmp / "afile"), "not a directory");
}

// Files that are fine but cannot be used now are never moved aside: that would lose progress.
TEST(OpenSettingsStoreTest, UnusableButIntactFilesAreLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* expectedReason;
    };
    const Case cases[] = {
        {"settings path is a directory", [](const std::string& path) { fs::create_directory(path); },
         "not a regular file"},
        {"written by a newer build",
         [](const std::string& path) {
             WriteStoreWithProgress(path);
             // One above the version this build knows. The file is otherwise a healthy store, so
             // the version is the sole reason to refuse it.
             test::RunSql(path, "PRAGMA user_version = " + std::to_string(SqliteSettingsStore::kSchemaVersion + 1));
         },
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const std::string path = tmp / "settings.db";
        c.make(path);
        // A directory has no bytes to read, so that case keeps an empty string here and skips the
        // comparison below.
        const std::string before = fs::is_regular_file(path) ? test::ReadBytes(path) : "";

        SettingsOpenResult result = OpenSettingsStore(tmp.path().string());

        EXPECT_FALSE(result.persistent);
        ASSERT_EQ(result.messages.size(), 1u);
        EXPECT_THAT(result.messages[0], HasSubstr(path));
        EXPECT_THAT(result.messages[0], HasSubstr(c.expectedReason));
        EXPECT_TRUE(FilesStartingWith(tmp.path(), "settings.db.corrupt").empty());
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(test::ReadBytes(path), before);
        }
        // The session still needs a working store, even though these values stay in memory.
        result.store->SetInt("coins", 1);
        EXPECT_EQ(result.store->GetInt("coins"), 1);
    }
}


// A browser tab whose save another tab holds: the player still sees the saved progress, and is told
// plainly that this tab keeps nothing; a store already in memory for its own reason says that alone.
TEST(OpenSettingsStoreTest, ACopyThatDoesNotWriteTheSaveBackReadsItAndSaysSo) {
    test::TempDir tmp;
    const std::string path = tmp / "settings.db";
    {
        SqliteOpenError error;
        auto store = SqliteSettingsStore::Open(path, error);
        ASSERT_NE(store, nullptr) << error.reason;
        store->SetInt("coins", 77);
    }
    // persistent remains true although the message warns that progress will be lost, so callers
    // cannot take the flag alone as a promise that values are kept.
    SettingsOpenResult shared = OpenSettingsStore(tmp.path().string(), false);
    EXPECT_TRUE(shared.persistent);
    EXPECT_EQ(shared.store->GetInt("coins"), 77);
    ASSERT_EQ(shared.messages.size(), 1u);
    EXPECT_THAT(shared.messages[0], HasSubstr("already open in another tab"));
    EXPECT_THAT(shared.messages[0], HasSubstr("will be lost when the tab closes"));

    // settings.db is a regular file by now, so no directory can be made below it and the store
    // falls back to memory. The single message must give that reason and not blame another tab.
    SettingsOpenResult nowhere = OpenSettingsStore((tmp.path() / "settings.db" / "sub").string(), false);
    EXPECT_FALSE(nowhere.persistent);
    ASSERT_EQ(nowhere.messages.size(), 1u);
    EXPECT_THAT(nowhere.messages[0], ::testing::Not(HasSubstr("another tab")));
}

}  // namespace
}  // namespace af
