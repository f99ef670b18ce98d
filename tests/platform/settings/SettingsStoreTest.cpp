// Behaviour every settings backend shares, run against each of them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/settings/SettingsTestSupport.h"

namespace af {
namespace {

// Holds the in-memory and the SQLite store to one contract: typed reads with defaults,
// replacement, deletion, use from several threads and transactions. The backend table supplies a
// factory for each store, the fixture calls it before every test, and the test bodies then work
// only through the SettingsStore interface. Each test therefore starts on an empty store in its
// own temporary directory. Reads mostly pass a default that differs from the value expected, so a
// lost value cannot pass for a stored one.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const test::TempDir&)> make;
};

const Backend kBackends[] = {
    {"Memory", [](const test::TempDir&) { return std::make_unique<MemorySettingsStore>(); }},
    {"Sqlite",
     [](const test::TempDir& dir) -> std::unique_ptr<SettingsStore> {
         SqliteOpenError error;
         auto store = SqliteSettingsStore::Open(dir / "settings.db", error);
         // ADD_FAILURE records the reason but does not return, so the null store still goes back
         // to SetUp, whose ASSERT_NE keeps the test body from running on it.
         if (!store) ADD_FAILURE() << error.reason;
         return store;
     }},
};

class SettingsStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        store = GetParam().make(dir);
        ASSERT_NE(store, nullptr);
    }
    // Declared before the store so that it is destroyed after it: members go in reverse order, and
    // the SQLite file must be closed before its directory is removed.
    test::TempDir dir;
    std::unique_ptr<SettingsStore> store;
};

enum class Type { Int, Float, String };

// Each stored type answers only the getter of its own type; the other two give their defaults.
TEST_P(SettingsStoreTest, EachTypeReadsBackAndOtherTypesGiveTheDefault) {
    struct Case {
        Type stored;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    const Case cases[] = {{Type::Int, 42, 0, ""}, {Type::Float, 0, 2.5f, ""}, {Type::String, 0, 0, "hello"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        // A key for each case (key0, key1, key2) keeps a value left by an earlier case from
        // answering for a later one.
        const std::string key = "key" + std::to_string(static_cast<int>(c.stored));
        if (c.stored == Type::Int) store->SetInt(key, c.intValue);
        if (c.stored == Type::Float) store->SetFloat(key, c.floatValue);
        if (c.stored == Type::String) store->SetString(key, c.stringValue);

        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, -7), c.stored == Type::Int ? c.intValue : -7);
        // 2.5 and 7.25 are exact in binary, so plain equality is enough here.
        EXPECT_EQ(store->GetFloat(key, 7.25f), c.stored == Type::Float ? c.floatValue : 7.25f);
        EXPECT_EQ(store->GetString(key, "dflt"), c.stored == Type::String ? c.stringValue : "dflt");
    }
}

TEST_P(SettingsStoreTest, MissingKeyGivesTheDefaults) {
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetInt("highestLevelPlayed", 1), 1);
    EXPECT_EQ(store->GetFloat("ATTACK_DMG"), 0.0f);
    EXPECT_EQ(store->GetFloat("ATTACK_DMG", 1.0f), 1.0f);
    EXPECT_EQ(store->GetString("highScore"), "");
    EXPECT_EQ(store->GetString("highScore", "0"), "0");
}

// Keys and strings are arbitrary bytes: nothing in them may be taken as syntax or cut short.
TEST_P(SettingsStoreTest, UnusualKeysAndValuesRoundTrip) {
    // The explicit length keeps the bytes after the NUL (3 + 1 + 3 = 7); built from the literal
    // alone, the string would end at "nul".
    const std::string keys[] = {"", "x'); DROP TABLE prefs; --", "ключ 🚀", std::string("nul\0key", 7), "?1"};
    const std::string values[] = {"", std::string("a\0b", 3), "'\"%_;", "ünïcødé 星", std::string(10000, 'z')};
    // Every key takes all the values in turn, so each write after a key's first also has to
    // replace a value of another length, down from 10000 bytes to none when the next key starts.
    for (const std::string& key : keys)
        for (const std::string& value : values) {
            store->SetString(key, value);
            EXPECT_EQ(store->GetString(key, "dflt"), value) << "key " << key;
        }
    const int ints[] = {INT_MIN, -1, 0, 1, INT_MAX};
    // The default 12345 is not among the values, so a failed read shows even for 0 and -1.
    for (int value : ints) {
        store->SetInt("int", value);
        EXPECT_EQ(store->GetInt("int", 12345), value);
    }
    // A key differing only after an embedded NUL is a different key.
    store->SetInt(std::string("a\0x", 3), 1);
    EXPECT_FALSE(store->HasKey(std::string("a\0y", 3)));
    EXPECT_FALSE(store->HasKey("a"));
}

TEST_P(SettingsStoreTest, SettingAnotherTypeReplacesTheValue) {
    store->SetInt("k", 5);
    store->SetString("k", "text");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "text");
    store->SetFloat("k", 0.5f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    EXPECT_EQ(store->GetFloat("k"), 0.5f);
    store->SetInt("k", 9);
    EXPECT_EQ(store->GetInt("k"), 9);
    EXPECT_EQ(store->GetFloat("k", -2.0f), -2.0f);
}

TEST_P(SettingsStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteKey("a");
    // Deleting a key that was never set must do nothing, and must leave the other keys alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 10), 10);
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
}

// SDK callbacks may write progress from their own threads while the game reads and writes.
TEST_P(SettingsStoreTest, WritesFromSeveralThreadsAllLand) {
    constexpr int kThreads = 4;
    constexpr int kWrites = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kWrites; ++i) {
                const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
                // The value encodes its writer: thread 2 at step 7 stores 2007 under "t2_7". With
                // fewer than 1000 writes per thread no two values coincide, so a mixed-up write is
                // noticed.
                store->SetInt(key, t * 1000 + i);
                EXPECT_EQ(store->GetInt(key, -1), t * 1000 + i);
                store->SetString("shared", key);
            }
        });
    // Joining comes before the final checks, so that they see finished writes, and before the
    // vector is destroyed, since destroying a joinable thread ends the program.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store->GetInt("t" + std::to_string(t) + "_" + std::to_string(i), -1), t * 1000 + i);
    // Which thread wrote last is not fixed, so only the first character is checked: rfind with
    // position 0 can match nowhere but at the start.
    EXPECT_EQ(store->GetString("shared").rfind('t', 0), 0u);
}

TEST_P(SettingsStoreTest, ATransactionCommitsAllItsWritesOnTheValuesReadInIt) {
    store->SetInt("coins", 40);
    EXPECT_TRUE(store->Transaction([&] {
        store->SetInt("coins", store->GetInt("coins") + 2);
        store->SetString("highScore", "100");
        // Deleting a missing key inside the body must not make the transaction fail.
        store->DeleteKey("missing");
        // Its own writes are visible to its later reads.
        EXPECT_EQ(store->GetInt("coins"), 42);
    }));
    EXPECT_EQ(store->GetInt("coins"), 42);
    EXPECT_EQ(store->GetString("highScore"), "100");
    // A missing key is not a failed read: it gives the default and the transaction commits.
    EXPECT_TRUE(store->Transaction([&] { store->SetInt("gamePlay", store->GetInt("gamePlay", 7) + 1); }));
    EXPECT_EQ(store->GetInt("gamePlay"), 8);
}

TEST_P(SettingsStoreTest, AnExceptionFromTheBodyRollsBackAndPassesOn) {
    store->SetInt("coins", 5);
    EXPECT_THROW(store->Transaction([&] {
        store->SetInt("coins", 500);
        store->SetInt("gamePlay", 1);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_FALSE(store->HasKey("gamePlay"));
    // The store is usable again afterwards.
    EXPECT_TRUE(store->Transaction([&] { store->SetInt("coins", 6); }));
    EXPECT_EQ(store->GetInt("coins"), 6);
}

// A nested transaction joins the outer one: it commits only with it and cannot be undone alone.
TEST_P(SettingsStoreTest, ANestedTransactionJoinsTheOuterOne) {
    // Captured by reference, so the nested call's result outlives the exception that leaves the
    // outer body.
    bool inner = false;
    EXPECT_THROW(store->Transaction([&] {
        store->SetInt("a", 1);
        inner = store->Transaction([&] { store->SetInt("b", 2); });
        EXPECT_EQ(store->GetInt("b"), 2);
        throw std::runtime_error("outer fails after the inner one finished");
    }),
                 std::runtime_error);
    // True from a nested call means only that it joined without failing; its write to "b" is still
    // undone with the outer transaction.
    EXPECT_TRUE(inner);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));

    EXPECT_TRUE(store->Transaction([&] {
        store->SetInt("a", 1);
        EXPECT_TRUE(store->Transaction([&] { store->SetInt("b", 2); }));
    }));
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 2);
}

// A caller on another thread waits for the transaction instead of writing into the middle of it.
TEST_P(SettingsStoreTest, OtherThreadsWaitForAnOpenTransaction) {
    store->SetInt("coins", 0);
    constexpr int kAdds = 50;
    std::thread other([&] {
        for (int i = 0; i < kAdds; ++i) store->Transaction([&] { store->SetInt("coins", store->GetInt("coins") + 1); });
    });
    // The results are not checked here because the total reveals any loss: if both threads read 10
    // and both wrote 11, one addition would be missing and the sum would fall short of 100.
    for (int i = 0; i < kAdds; ++i) store->Transaction([&] { store->SetInt("coins", store->GetInt("coins") + 1); });
    other.join();
    EXPECT_EQ(store->GetInt("coins"), 2 * kAdds);
}

// The backend's name becomes the test's suffix, as in ".../Memory", so names in the table must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreTest, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<Backend>& info) { return info.param.name; });

}  // namespace
}  // namespace af
