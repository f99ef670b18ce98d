/*
 * Checks that the static PlayerPrefs calls reach whichever store was installed last, and that a
 * built-in memory store answers when none is. The installed store is process-wide state, so each
 * test sets its own and the fixture clears it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"

namespace af {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The backend is a plain pointer to a store on the test's stack, so it must not stay installed
    // for later tests.
    void TearDown() override { PlayerPrefs::SetBackend(nullptr); }
};

TEST_F(PlayerPrefsTest, CallsGoToTheInstalledBackend) {
    MemorySettingsStore first;
    MemorySettingsStore second;
    PlayerPrefs::SetBackend(&first);
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetFloat("ATTACK_DMG", 1.5f);
    PlayerPrefs::SetString("highScore", "99");
    EXPECT_EQ(first.GetInt("coins"), 10);
    EXPECT_EQ(first.GetFloat("ATTACK_DMG"), 1.5f);
    EXPECT_EQ(first.GetString("highScore"), "99");

    first.SetInt("gamePlay", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("gamePlay"), 4);
    // "coins" was set as an int, so asking for a string gives the default, not "10".
    EXPECT_EQ(PlayerPrefs::GetString("coins", "d"), "d");
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(first.HasKey("coins"));

    // Switching copies nothing: values stay in the store that received them.
    PlayerPrefs::SetBackend(&second);
    EXPECT_FALSE(PlayerPrefs::HasKey("gamePlay"));
    EXPECT_EQ(PlayerPrefs::GetInt("highestLevelPlayed", 1), 1);
    PlayerPrefs::SetInt("coins", 2);
    EXPECT_EQ(second.GetInt("coins"), 2);
    EXPECT_FALSE(first.HasKey("coins"));
}

// Without a backend the calls still work, on a store of their own that keeps values between calls.
TEST_F(PlayerPrefsTest, WithoutABackendAProcessWideMemoryStoreAnswers) {
    MemorySettingsStore installed;
    PlayerPrefs::SetBackend(nullptr);
    PlayerPrefs::SetInt("PlayerPrefsTest.fallback", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsTest.fallback"), 7);

    PlayerPrefs::SetBackend(&installed);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerPrefsTest.fallback"));
    PlayerPrefs::SetBackend(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPrefsTest.fallback"), 7);
    // The fallback store outlives this test, so its key is removed.
    PlayerPrefs::DeleteKey("PlayerPrefsTest.fallback");
}

}  // namespace
}  // namespace af
