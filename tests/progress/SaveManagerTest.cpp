// The saved progress store: every property under its exact key, stored type and default, read and
// written straight through to the settings store; the fresh-install reading; the start-up writes and
// clamp; stored values the game could never have written; and which store component stays registered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/SaveManager.h"
#include "support/LogCapture.h"

namespace af {
namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    SaveManagerTest() {
        PlayerPrefs::SetBackend(&store);
        engine.RegisterScene(0, "Keeps", [this](Engine& e) { if (buildScene) buildScene(e); });
        engine.RegisterScene(1, "Other", [](Engine& e) { e.CreateGameObject("Marker"); });
    }
    ~SaveManagerTest() override {
        PlayerPrefs::SetBackend(nullptr);
    }
    // A store component placed in a scene, woken as scenes wake their objects.
    SaveManager* OpenWithStore() {
        SaveManager* made = nullptr;
        buildScene = [&made](Engine& e) { made = e.CreateGameObject("SaveManager")->AddComponent<SaveManager>(); };
        engine.LoadSceneNow(0);
        return made;
    }
    bool Logged(const std::string& part) const { return log.Contains(part); }

    test::LogCapture log;
    MemorySettingsStore store;
    Engine engine;
    std::function<void(Engine&)> buildScene;
};

struct IntProperty {
    const char* key;
    int def;
    int (SaveManager::*get)() const;
    void (SaveManager::*set)(int);
    int a, b;  // two values the game may write
};

const IntProperty kIntProperties[] = {
    {"currentMapId", 0, &SaveManager::currentMapId, &SaveManager::set_currentMapId, 3, 1},
    {"showUnlockMap", 0, &SaveManager::showUnlockMap, &SaveManager::set_showUnlockMap, 1, 0},
    {"graphicsQuality", 2, &SaveManager::graphicsQuality, &SaveManager::set_graphicsQuality, 0, 1},
    {"highestLevelPlayed", 1, &SaveManager::highestLevelPlayed, &SaveManager::set_highestLevelPlayed, 57, 2},
    {"highestLevelPlayable", 1, &SaveManager::highestLevelPlayable, &SaveManager::set_highestLevelPlayable, 41, 6},
    {"coins", 0, &SaveManager::coins, &SaveManager::set_coins, 1234567, 5},
    {"scoreMultiplierAdsCount", 0, &SaveManager::scoreMultiplierAdsCount, &SaveManager::set_scoreMultiplierAdsCount,
     3, 2},
    {"enemyKill", 0, &SaveManager::totalEnemyKills, &SaveManager::set_totalEnemyKills, 900, 901},
    {"bossKill", 0, &SaveManager::totalBossKills, &SaveManager::set_totalBossKills, 4, 5},
    {"gamePlay", 0, &SaveManager::totalGameplay, &SaveManager::set_totalGameplay, 17, 18},
    {"SCORE_BOOSTER", 1, &SaveManager::scoreBooster, &SaveManager::set_scoreBooster, 3, 4},
    {"SUPER_POWER_UNLOCKED", 0, &SaveManager::superPowerUnlocked, &SaveManager::set_superPowerUnlocked, 1, 2},
    {"EXPLOSIVE_BULLET_UNLOCKED", 0, &SaveManager::explosiveBulletUnlocked,
     &SaveManager::set_explosiveBulletUnlocked, 1, 0},
    {"MISSILE_UNLOCKED", 0, &SaveManager::missileUnlocked, &SaveManager::set_missileUnlocked, 1, 0},
    {"EXPLOSIVE_MISSILE_UNLOCKED", 0, &SaveManager::explosiveMissileUnlocked,
     &SaveManager::set_explosiveMissileUnlocked, 1, 0},
};

struct FloatProperty {
    const char* key;
    float (SaveManager::*get)() const;
    void (SaveManager::*set)(float);
};

// Every float property defaults to 1.
const FloatProperty kFloatProperties[] = {
    {"ATTACK_DMG", &SaveManager::attackDamage, &SaveManager::set_attackDamage},
    {"CHARGE_RATE_SUPER_POWER_UPGRADE", &SaveManager::chargeRateSuperPowerUpgrade,
     &SaveManager::set_chargeRateSuperPowerUpgrade},
    {"EXPLOSIVE_BULLET_RATE_UPGRADE", &SaveManager::explosiveBulletRateUpgrade,
     &SaveManager::set_explosiveBulletRateUpgrade},
    {"EXPLOSIVE_RADIUS_UPGRADE", &SaveManager::explosiveRadiusUpgrade, &SaveManager::set_explosiveRadiusUpgrade},
    {"MISSILE_RATE_UPGRADE", &SaveManager::missileRateUpgrade, &SaveManager::set_missileRateUpgrade},
};

TEST_F(SaveManagerTest, IntPropertiesUseTheirKeyTypeAndDefaultWithNoCachedCopy) {
    SaveManager* save = OpenWithStore();
    for (const IntProperty& p : kIntProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ((save->*p.get)(), p.def);
        EXPECT_FALSE(store.HasKey(p.key)) << "a read must not write";
        (save->*p.set)(p.a);
        // Stored as an int: a float read of the key falls back to its default.
        EXPECT_EQ(store.GetInt(p.key, -777), p.a);
        EXPECT_EQ(store.GetFloat(p.key, -777.f), -777.f);
        EXPECT_EQ((save->*p.get)(), p.a);
        // A write that bypasses the property is seen at once.
        store.SetInt(p.key, p.b);
        EXPECT_EQ((save->*p.get)(), p.b);
    }
}

TEST_F(SaveManagerTest, FloatPropertiesUseTheirKeyTypeAndDefaultWithNoCachedCopy) {
    SaveManager* save = OpenWithStore();
    for (const FloatProperty& p : kFloatProperties) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ((save->*p.get)(), 1.0f);
        (save->*p.set)(2.75f);
        EXPECT_EQ(store.GetFloat(p.key, -1), 2.75f);
        EXPECT_EQ(store.GetInt(p.key, -777), -777);
        store.SetFloat(p.key, 0.1f);
        EXPECT_EQ((save->*p.get)(), 0.1f);
    }
}

TEST_F(SaveManagerTest, HighScoreIsTextOfPlainDigits) {
    SaveManager* save = OpenWithStore();
    EXPECT_EQ(save->highScore(), "0");
    save->set_highScore("123456789012");
    EXPECT_EQ(store.GetString("highScore", "?"), "123456789012");
    EXPECT_EQ(store.GetInt("highScore", -1), -1);
    EXPECT_EQ(save->highScoreValue(), 123456789012LL);
    store.SetString("highScore", "9223372036854775807");
    EXPECT_EQ(save->highScoreValue(), INT64_MAX);
}

TEST_F(SaveManagerTest, FreshInstallReadsAsANewPlayerAndWritesTheDefaultSkinOnce) {
    SaveManager* save = OpenWithStore();
    engine.Step(1.0 / 60);
    EXPECT_EQ(save->coins(), 0);
    EXPECT_EQ(save->highestLevelPlayed(), 1);
    EXPECT_EQ(save->highestLevelPlayable(), 1);
    EXPECT_EQ(save->highScore(), "0");
    EXPECT_EQ(save->graphicsQuality(), 2);
    EXPECT_EQ(save->attackDamage(), 1.0f);
    EXPECT_EQ(save->scoreBooster(), 1);
    EXPECT_EQ(save->superPowerUnlocked() + save->explosiveBulletUnlocked() + save->missileUnlocked() +
                  save->explosiveMissileUnlocked(),
              0);
    EXPECT_EQ(save->scoreMultiplierAdsCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SaveManager::kActiveSkinKey, 0), 0);
    EXPECT_FALSE(store.HasKey("ACTIVE_SKIN"));
    ASSERT_TRUE(store.HasKey("SKIN_DEFAULT"));
    EXPECT_EQ(store.GetInt("SKIN_DEFAULT", -1), 0);
    // The first frame's clamp finds nothing to do and writes nothing.
    EXPECT_FALSE(store.HasKey("coins"));
}

TEST_F(SaveManagerTest, DefaultSkinKeyIsLeftAloneWhenASkinIsActive) {
    store.SetInt("ACTIVE_SKIN", 3);
    OpenWithStore();
    EXPECT_FALSE(store.HasKey("SKIN_DEFAULT"));
    EXPECT_EQ(store.GetInt("ACTIVE_SKIN", -1), 3);
}

TEST_F(SaveManagerTest, NegativeCoinsAreClampedOnTheFirstFrame) {
    store.SetInt("coins", -5);
    SaveManager* save = OpenWithStore();
    EXPECT_EQ(store.GetInt("coins", 0), -5) << "the clamp belongs to the first frame, not to creation";
    engine.Step(1.0 / 60);
    EXPECT_EQ(save->coins(), 0);
    EXPECT_EQ(store.GetInt("coins", 99), 0);
}

// Values only an edit outside the game could leave behind: each reads as a sane value and says so in the
// log, and the stored value itself stays as it was.
TEST_F(SaveManagerTest, OddStoredValuesGiveAFallbackAndALogLine) {
    struct Case {
        const char* key;
        bool text;
        int storedInt;
        const char* storedText;
        std::function<std::string(SaveManager&)> read;
        std::string expected;
    };
    auto mapId = [](SaveManager& s) { return std::to_string(s.currentMapId()); };
    auto quality = [](SaveManager& s) { return std::to_string(s.graphicsQuality()); };
    auto played = [](SaveManager& s) { return std::to_string(s.highestLevelPlayed()); };
    auto playable = [](SaveManager& s) { return std::to_string(s.highestLevelPlayable()); };
    auto high = [](SaveManager& s) { return s.highScore(); };
    auto highValue = [](SaveManager& s) { return std::to_string(s.highScoreValue()); };
    const Case cases[] = {
        {"highScore", true, 0, "12,345", high, "0"},
        {"highScore", true, 0, "lots", high, "0"},
        {"highScore", true, 0, "-17", high, "0"},
        {"highScore", true, 0, "99999999999999999999999", highValue, "0"},
        {"currentMapId", false, 7, nullptr, mapId, "0"},
        {"currentMapId", false, -2, nullptr, mapId, "0"},
        {"graphicsQuality", false, 9, nullptr, quality, "2"},
        {"highestLevelPlayed", false, 0, nullptr, played, "1"},
        {"highestLevelPlayable", false, -30, nullptr, playable, "1"},
    };
    SaveManager* save = OpenWithStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.text ? c.storedText : std::to_string(c.storedInt)));
        if (c.text)
            store.SetString(c.key, c.storedText);
        else
            store.SetInt(c.key, c.storedInt);
        log.clear();
        EXPECT_EQ(c.read(*save), c.expected);
        EXPECT_TRUE(Logged(c.key)) << "no log line names the key";
        if (c.text)
            EXPECT_EQ(store.GetString(c.key, ""), c.storedText);
        else
            EXPECT_EQ(store.GetInt(c.key, 0), c.storedInt);
    }
}

TEST_F(SaveManagerTest, TheFirstStoreStaysRegisteredAcrossScenesAndALaterOneStaysIdle) {
    SaveManager* first = OpenWithStore();
    ASSERT_EQ(SaveManager::GetInstance(), first);
    engine.LoadScene(1);
    engine.Step(1.0 / 60);
    ASSERT_EQ(SaveManager::GetInstance(), first) << "the registered store must survive the scene change";
    // The duplicate still does its start-up write.
    store.DeleteKey("SKIN_DEFAULT");
    SaveManager* second = OpenWithStore();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SaveManager::GetInstance(), first);
    EXPECT_TRUE(store.HasKey("SKIN_DEFAULT"));
    Ref<SaveManager> idle(second);
    engine.LoadScene(1);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(idle) << "an unregistered store closes with its scene";
    EXPECT_EQ(SaveManager::GetInstance(), first);
}

}  // namespace
}  // namespace af
