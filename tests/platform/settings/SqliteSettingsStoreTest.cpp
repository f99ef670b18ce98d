// The on-disk store: what survives closing, exactness of floats, the file's format and marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/settings/SettingsTestSupport.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace af {
namespace {

class SqliteSettingsStoreTest : public test::StoreFileTest {};

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST_F(SqliteSettingsStoreTest, ValuesSurviveClosingAndReopening) {
    {
        auto store = Open();
        store->SetInt("coins", 1234);
        store->SetFloat("ATTACK_DMG", 1.75f);
        store->SetString("highScore", "9876543210");
        store->SetInt("deleted", 1);
        store->DeleteKey("deleted");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 1234);
    EXPECT_EQ(store->GetFloat("ATTACK_DMG"), 1.75f);
    EXPECT_EQ(store->GetString("highScore"), "9876543210");
    EXPECT_FALSE(store->HasKey("deleted"));
    // The reopened store writes as well as it reads.
    store->SetInt("coins", 0);
    store.reset();
    EXPECT_EQ(Open()->GetInt("coins", -1), 0);
}

// Every 32-bit pattern must come back as written, including the ones a double column would mangle.
TEST_F(SqliteSettingsStoreTest, FloatsRoundTripBitForBit) {
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            FromBits(0x7fc00001u),   // quiet NaN with a payload
                            FromBits(0xffbfffffu),   // negative NaN
                            16777217.0f};
    {
        auto store = Open();
        for (std::size_t i = 0; i < std::size(values); ++i) store->SetFloat("f" + std::to_string(i), values[i]);
    }
    auto store = Open();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Bits(store->GetFloat("f" + std::to_string(i), 99.0f)), Bits(values[i])) << "value " << i;
}

TEST_F(SqliteSettingsStoreTest, FileIsInWalModeAndCarriesItsMarks) {
    auto store = Open();
    store->SetInt("coins", 1);
    EXPECT_EQ(test::QueryOne(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(test::QueryOne(path, "PRAGMA application_id"), std::to_string(SqliteSettingsStore::kApplicationId));
    EXPECT_EQ(test::QueryOne(path, "PRAGMA user_version"), std::to_string(SqliteSettingsStore::kSchemaVersion));
    EXPECT_EQ(test::QueryOne(path, "PRAGMA synchronous"), "2") << "each commit must be durable when it returns";
}

// No copy is kept in memory, and each write is committed at once: a second connection on the
// same file sees every write immediately, and the first sees the second's.
TEST_F(SqliteSettingsStoreTest, WritesAreCommittedAtOnceAndReadsAskTheFile) {
    auto first = Open();
    auto second = Open();
    first->SetInt("coins", 10);
    EXPECT_EQ(test::QueryOne(path, "SELECT count(*) FROM prefs"), "1");
    EXPECT_EQ(second->GetInt("coins"), 10);
    second->SetInt("coins", 20);
    second->SetString("name", "x");
    EXPECT_EQ(first->GetInt("coins"), 20);
    EXPECT_EQ(first->GetString("name"), "x");
    second->DeleteAll();
    EXPECT_FALSE(first->HasKey("coins"));
}

}  // namespace
}  // namespace af
