// Values an edit outside the game left in another form than the game writes: read when they mean one
// value of their kind, else the default with one line naming the key and the file; and the game's next
// save of such a key first keeps a copy of the file, so what the player had is never lost silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/settings/SettingsTestSupport.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace {

class HandEditedValuesTest : public test::StoreFileTest {
protected:
    std::vector<std::string> KeptCopies() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("settings.db.unread-", 0) == 0) found.push_back(entry.path());
        return found;
    }
};

TEST_F(HandEditedValuesTest, NumbersInAnotherFormAreReadAndTheRestReportedOnce) {
    using Expected = std::variant<int, float, std::string>;
    struct Case {
        const char* key;
        const char* row;                  // kind, value as SQL
        Expected asked;                   // the getter's type and its default
        std::optional<Expected> reads;    // nullopt: the default, with a line in the log
    };
    const Case cases[] = {
        {"coinsText", "1, '500'", 0, 500},
        {"coinsSpaced", "1, ' +42 '", 0, 42},
        {"coinsNegative", "1, '-3'", 0, -3},
        {"coinsReal", "1, 500.0", 0, 500},
        {"coinsWords", "1, 'five hundred'", 7, std::nullopt},
        {"coinsFraction", "1, 2.5", 7, std::nullopt},
        {"coinsHex", "1, '0x1F'", 7, std::nullopt},
        {"coinsHuge", "1, 1099511627776", 7, std::nullopt},
        {"coinsHugeText", "1, '99999999999'", 7, std::nullopt},
        {"coinsBlob", "1, x'35'", 7, std::nullopt},
        {"damageReal", "2, 2.5", 1.0f, 2.5f},
        {"damageText", "2, '0.8'", 1.0f, 0.8f},
        {"damageExponent", "2, '-1e-3'", 1.0f, -1e-3f},
        {"damageNegativeBits", "2, -1", 1.0f, std::nullopt},
        {"damageTooBig", "2, '1e39'", 1.0f, std::nullopt},
        {"damageNan", "2, 'nan'", 1.0f, std::nullopt},
        {"damageTrailing", "2, '2.5x'", 1.0f, std::nullopt},
        {"scoreNumber", "3, 120", std::string("d"), std::string("120")},
        {"scoreReal", "3, 2.5", std::string("d"), std::string("2.5")},
        {"scoreBlob", "3, x'6869'", std::string("d"), std::nullopt},
    };
    auto store = Open();
    for (const Case& c : cases) test::RunSql(path, std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.row + ");");
    test::LogCapture log;
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            const Expected wanted = c.reads.value_or(c.asked);
            if (const int* def = std::get_if<int>(&c.asked)) {
                EXPECT_EQ(store->GetInt(c.key, *def), std::get<int>(wanted));
            } else if (const float* def = std::get_if<float>(&c.asked)) {
                EXPECT_EQ(store->GetFloat(c.key, *def), std::get<float>(wanted));
            } else {
                EXPECT_EQ(store->GetString(c.key, std::get<std::string>(c.asked)), std::get<std::string>(wanted));
            }
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string named = std::string("\"") + c.key + "\" in " + path;
        EXPECT_EQ(log.Count(named), c.reads ? 0 : 1);
    }
    EXPECT_TRUE(log.Contains("\"coinsWords\" in " + path + " holds 'five hundred', which is not a whole number"));
    EXPECT_TRUE(log.Contains("it reads as 7"));
}

// A row of another kind is the game's own doing (a key set as another type): the default, silently.
TEST_F(HandEditedValuesTest, ARowOfAnotherKindStaysTheDefaultWithoutAWord) {
    auto store = Open();
    test::RunSql(path, "INSERT INTO prefs VALUES ('coins', 3, '500');");
    test::LogCapture log;
    EXPECT_EQ(store->GetInt("coins", 9), 9);
    EXPECT_TRUE(log.empty());
    store->SetInt("coins", 10);
    EXPECT_TRUE(KeptCopies().empty());
}

// The banking path: read inside a transaction, then the sum written back. The copy holds the file as it
// was before the transaction, and one copy serves every value replaced in the session.
TEST_F(HandEditedValuesTest, SavingOverAnUnreadableValueKeepsACopyOfTheFileFirst) {
    auto store = Open();
    store->SetInt("kills", 3);
    test::RunSql(path, "INSERT INTO prefs VALUES ('coins', 1, 'lots'); INSERT INTO prefs VALUES ('name', 3, x'00');");
    test::LogCapture log;
    ASSERT_TRUE(store->Transaction([&] {
        store->SetInt("kills", 4);
        store->SetInt("coins", store->GetInt("coins") + 25);
    }));
    EXPECT_EQ(store->GetInt("coins"), 25);
    ASSERT_EQ(KeptCopies().size(), 1u);
    const std::string copy = KeptCopies()[0];
    EXPECT_EQ(test::QueryOne(copy, "SELECT value FROM prefs WHERE key = 'coins'"), "lots");
    EXPECT_EQ(test::QueryOne(copy, "SELECT value FROM prefs WHERE key = 'kills'"), "3");
    EXPECT_TRUE(log.Contains("\"coins\" in " + path + " is saved over a value the game could not read; " + copy +
                             " keeps the file as it was"));
    {  // the copy is a store the game can open
        SqliteOpenError error;
        auto kept = SqliteSettingsStore::Open(copy, error);
        ASSERT_NE(kept, nullptr) << error.reason;
        EXPECT_EQ(kept->GetInt("kills"), 3);
    }

    EXPECT_EQ(store->GetString("name", "pilot"), "pilot");
    store->SetString("name", "ace");
    EXPECT_EQ(KeptCopies().size(), 1u);
    EXPECT_TRUE(log.Contains("\"name\" in " + path + " is saved over a value the game could not read; " + copy));

    // Once replaced, the key is the game's again: later saves copy nothing and say nothing.
    log.clear();
    store->SetInt("coins", 30);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace af
