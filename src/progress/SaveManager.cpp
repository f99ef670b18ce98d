/*
 * Reads and writes the saved progress and settings, going straight to PlayerPrefs under a fixed
 * key on each call, with no copy kept here. Some getters check the stored value, report an odd one
 * and return a usable one in its place; the others hand it over raw. Setters check nothing, so a
 * bad value is caught on reading, if at all.
 */
#include "progress/SaveManager.h"

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/settings/PlayerPrefs.h"

namespace af {

Ref<SaveManager> SaveManager::instance;

namespace {

// A stored value the game itself never writes is replaced by a sane reading and reported, once for each
// odd value met (properties are read every frame by some screens); the stored value is left alone so
// nothing is lost if a later version understands it.
void ReportOdd(const char* key, const std::string& what) {
    // The list lives as long as the program, so a value that is still odd at the next launch is
    // reported again.
    static std::vector<std::string> reported;
    std::string seen = std::string(key) + '=' + what;
    for (auto& r : reported)
        if (r == seen) return;
    reported.push_back(seen);
    Debug::Log(std::string("saved progress: \"") + key + "\" holds " + what + "; using a safe value instead");
}

// Sets a floor only: with lowest 1, a stored 0 or -5 reads as 1, and anything higher comes back as
// stored. def must not lie below lowest, or a missing key would be reported as odd.
int IntAtLeast(const char* key, int def, int lowest) {
    int v = PlayerPrefs::GetInt(key, def);
    if (v < lowest) {
        ReportOdd(key, std::to_string(v));
        return lowest;
    }
    return v;
}

// An odd value gives the fallback, not the nearest bound: a graphics quality stored as -1 reads as
// 2, not 0.
int IntInRange(const char* key, int def, int lo, int hi, int fallback) {
    int v = PlayerPrefs::GetInt(key, def);
    if (v < lo || v > hi) {
        ReportOdd(key, std::to_string(v));
        return fallback;
    }
    return v;
}

float Level(const char* key) {
    const float v = PlayerPrefs::GetFloat(key, 1);
    // Written as a negated test so that NaN, which fails every comparison, counts as odd too. NaN
    // and 1.5 then read as 1, and -0.5 reads as 0.
    if (!(v >= 0 && v <= 1)) {
        ReportOdd(key, std::to_string(v));
        return v < 0 ? 0.0f : 1.0f;
    }
    return v;
}

}  // namespace

void SaveManager::Awake() {
    // Only the first manager becomes the instance and is kept across scenes; a later one leaves it
    // in place.
    if (!instance) {
        instance.Reset(this);
        engine().DontDestroyOnLoad(gameObject);
    }
    if (!PlayerPrefs::HasKey(kActiveSkinKey)) PlayerPrefs::SetInt(kSkinDefaultKey, 0);
}

void SaveManager::Start() {
    // coins() returns the stored count raw, so a negative one is repaired here, in storage itself,
    // unlike the odd values that the checked getters merely read differently. A count that turns
    // negative later stays so until a manager next starts.
    if (coins() < 0) set_coins(0);
}

int SaveManager::currentMapId() const { return IntInRange("currentMapId", 0, 0, 3, 0); }
void SaveManager::set_currentMapId(int v) { PlayerPrefs::SetInt("currentMapId", v); }
int SaveManager::showUnlockMap() const { return PlayerPrefs::GetInt("showUnlockMap", 0); }
void SaveManager::set_showUnlockMap(int v) { PlayerPrefs::SetInt("showUnlockMap", v); }
int SaveManager::graphicsQuality() const { return IntInRange(kGraphicsQualityKey, 2, 0, 2, 2); }
void SaveManager::set_graphicsQuality(int v) { PlayerPrefs::SetInt(kGraphicsQualityKey, v); }
int SaveManager::highestLevelPlayed() const { return IntAtLeast("highestLevelPlayed", 1, 1); }
void SaveManager::set_highestLevelPlayed(int v) { PlayerPrefs::SetInt("highestLevelPlayed", v); }
int SaveManager::highestLevelPlayable() const { return IntAtLeast("highestLevelPlayable", 1, 1); }
void SaveManager::set_highestLevelPlayable(int v) { PlayerPrefs::SetInt("highestLevelPlayable", v); }

// The parse only tests the text, which goes back exactly as stored. Text that is no number, or a
// negative one, reads as "0".
std::string SaveManager::highScore() const {
    std::string text = PlayerPrefs::GetString("highScore", "0");
    int64_t parsed;
    if (!ParseInt64(text, parsed) || parsed < 0) {
        ReportOdd("highScore", "\"" + text + "\"");
        return "0";
    }
    return text;
}
// Goes through highScore(), so the text parsed here has already passed the test or been replaced
// by "0", and the result is never negative.
int64_t SaveManager::highScoreValue() const {
    int64_t v = 0;
    ParseInt64(highScore(), v);
    return v;
}
void SaveManager::set_highScore(const std::string& v) { PlayerPrefs::SetString("highScore", v); }

int SaveManager::coins() const { return PlayerPrefs::GetInt("coins", 0); }
void SaveManager::set_coins(int v) { PlayerPrefs::SetInt("coins", v); }
int SaveManager::scoreMultiplierAdsCount() const { return PlayerPrefs::GetInt("scoreMultiplierAdsCount", 0); }
void SaveManager::set_scoreMultiplierAdsCount(int v) { PlayerPrefs::SetInt("scoreMultiplierAdsCount", v); }
// Stored under a key unlike the property's name, as are the boss kills and games played below.
// Changing such a key would make existing saves read as 0.
int SaveManager::totalEnemyKills() const { return PlayerPrefs::GetInt("enemyKill", 0); }
void SaveManager::set_totalEnemyKills(int v) { PlayerPrefs::SetInt("enemyKill", v); }
int SaveManager::totalBossKills() const { return PlayerPrefs::GetInt("bossKill", 0); }
void SaveManager::set_totalBossKills(int v) { PlayerPrefs::SetInt("bossKill", v); }
int SaveManager::totalGameplay() const { return PlayerPrefs::GetInt("gamePlay", 0); }
void SaveManager::set_totalGameplay(int v) { PlayerPrefs::SetInt("gamePlay", v); }

// The upgrade values from here on read as 1 while their key is missing. They are not
// range-checked, so a caller gets whatever was stored.
float SaveManager::attackDamage() const { return PlayerPrefs::GetFloat("ATTACK_DMG", 1); }
void SaveManager::set_attackDamage(float v) { PlayerPrefs::SetFloat("ATTACK_DMG", v); }
int SaveManager::scoreBooster() const { return PlayerPrefs::GetInt("SCORE_BOOSTER", 1); }
void SaveManager::set_scoreBooster(int v) { PlayerPrefs::SetInt("SCORE_BOOSTER", v); }
float SaveManager::chargeRateSuperPowerUpgrade() const {
    return PlayerPrefs::GetFloat("CHARGE_RATE_SUPER_POWER_UPGRADE", 1);
}
void SaveManager::set_chargeRateSuperPowerUpgrade(float v) { PlayerPrefs::SetFloat("CHARGE_RATE_SUPER_POWER_UPGRADE", v); }
float SaveManager::explosiveBulletRateUpgrade() const { return PlayerPrefs::GetFloat("EXPLOSIVE_BULLET_RATE_UPGRADE", 1); }
void SaveManager::set_explosiveBulletRateUpgrade(float v) { PlayerPrefs::SetFloat("EXPLOSIVE_BULLET_RATE_UPGRADE", v); }
float SaveManager::explosiveRadiusUpgrade() const { return PlayerPrefs::GetFloat("EXPLOSIVE_RADIUS_UPGRADE", 1); }
void SaveManager::set_explosiveRadiusUpgrade(float v) { PlayerPrefs::SetFloat("EXPLOSIVE_RADIUS_UPGRADE", v); }
float SaveManager::missileRateUpgrade() const { return PlayerPrefs::GetFloat("MISSILE_RATE_UPGRADE", 1); }
void SaveManager::set_missileRateUpgrade(float v) { PlayerPrefs::SetFloat("MISSILE_RATE_UPGRADE", v); }
// The unlock values read as 0 while their key is missing, unlike the rates above, so a fresh save
// has nothing unlocked.
int SaveManager::superPowerUnlocked() const { return PlayerPrefs::GetInt("SUPER_POWER_UNLOCKED", 0); }
void SaveManager::set_superPowerUnlocked(int v) { PlayerPrefs::SetInt("SUPER_POWER_UNLOCKED", v); }
int SaveManager::explosiveBulletUnlocked() const { return PlayerPrefs::GetInt("EXPLOSIVE_BULLET_UNLOCKED", 0); }
void SaveManager::set_explosiveBulletUnlocked(int v) { PlayerPrefs::SetInt("EXPLOSIVE_BULLET_UNLOCKED", v); }
int SaveManager::missileUnlocked() const { return PlayerPrefs::GetInt("MISSILE_UNLOCKED", 0); }
void SaveManager::set_missileUnlocked(int v) { PlayerPrefs::SetInt("MISSILE_UNLOCKED", v); }
int SaveManager::explosiveMissileUnlocked() const { return PlayerPrefs::GetInt("EXPLOSIVE_MISSILE_UNLOCKED", 0); }
void SaveManager::set_explosiveMissileUnlocked(int v) { PlayerPrefs::SetInt("EXPLOSIVE_MISSILE_UNLOCKED", v); }

// Both volumes read as full when never set. The setters store any number, and Level brings it into
// 0 to 1 on each read.
float SaveManager::musicVolume() const { return Level("musicVolume"); }
void SaveManager::set_musicVolume(float v) { PlayerPrefs::SetFloat("musicVolume", v); }
float SaveManager::effectsVolume() const { return Level("effectsVolume"); }
void SaveManager::set_effectsVolume(float v) { PlayerPrefs::SetFloat("effectsVolume", v); }
// Anything but 0 or 1 reads as 0, so a stored 2 does not turn full screen on.
int SaveManager::fullScreen() const { return IntInRange("fullScreen", 0, 0, 1, 0); }
void SaveManager::set_fullScreen(int v) { PlayerPrefs::SetInt("fullScreen", v); }

}  // namespace af
