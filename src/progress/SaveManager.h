#pragma once
// Named, typed access to every saved value of the game. Each property reads or writes its key in the
// settings store at the moment it is used; nothing is cached, so every scene sees the same truth.
// The key strings and stored types are the saved format: progress from earlier launches is read back
// through them, so they never change.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class SaveManager : public Component {
public:
    static SaveManager* GetInstance() { return instance.get(); }
    static Ref<SaveManager> instance;

    void Awake() override;
    void Start() override;

    // Galaxy map shown by the level map, 0..3. A stored value outside that range reads as 0.
    int currentMapId() const;
    void set_currentMapId(int v);
    int showUnlockMap() const;
    void set_showUnlockMap(int v);
    int graphicsQuality() const;  // 0..2; anything else reads as the default 2
    void set_graphicsQuality(int v);
    int highestLevelPlayed() const;  // at least 1
    void set_highestLevelPlayed(int v);
    int highestLevelPlayable() const;  // at least 1
    void set_highestLevelPlayable(int v);
    // Best score as decimal digits of a 64-bit integer. Text the game could not have written reads as "0".
    std::string highScore() const;
    void set_highScore(const std::string& v);
    int64_t highScoreValue() const;  // the parsed high score (0 when unreadable)
    int coins() const;
    void set_coins(int v);
    int scoreMultiplierAdsCount() const;
    void set_scoreMultiplierAdsCount(int v);
    int totalEnemyKills() const;
    void set_totalEnemyKills(int v);
    int totalBossKills() const;
    void set_totalBossKills(int v);
    int totalGameplay() const;
    void set_totalGameplay(int v);

    float attackDamage() const;
    void set_attackDamage(float v);
    int scoreBooster() const;
    void set_scoreBooster(int v);
    float chargeRateSuperPowerUpgrade() const;
    void set_chargeRateSuperPowerUpgrade(float v);
    float explosiveBulletRateUpgrade() const;
    void set_explosiveBulletRateUpgrade(float v);
    float explosiveRadiusUpgrade() const;
    void set_explosiveRadiusUpgrade(float v);
    float missileRateUpgrade() const;
    void set_missileRateUpgrade(float v);
    int superPowerUnlocked() const;
    void set_superPowerUnlocked(int v);
    int explosiveBulletUnlocked() const;
    void set_explosiveBulletUnlocked(int v);
    int missileUnlocked() const;
    void set_missileUnlocked(int v);
    int explosiveMissileUnlocked() const;
    void set_explosiveMissileUnlocked(int v);

    // The player's sound and window choices from the settings screen, under keys of their own. Their
    // defaults are the game as it sounds and opens without them: both levels full, in a window.
    float musicVolume() const;  // 0..1
    void set_musicVolume(float v);
    float effectsVolume() const;  // 0..1
    void set_effectsVolume(float v);
    int fullScreen() const;  // 1 full screen, 0 windowed
    void set_fullScreen(int v);

    // Keys read or written outside the properties, in one place so their spelling cannot drift.
    static constexpr const char* kActiveSkinKey = "ACTIVE_SKIN";
    static constexpr const char* kGraphicsQualityKey = "graphicsQuality";
    static constexpr const char* kSkinDefaultKey = "SKIN_DEFAULT";
    static constexpr const char* kDeadCountKey = "AM_PlayerDeadCount";
};

}  // namespace af
