#pragma once
// The game's sound table: every effect and music loop the sound player holds, by what it is. The
// numbers are the clips' places in AudioManager::sfx and never change, so a scene's clip list and a
// call site always agree.
#include <cstdint>

namespace af {

enum class Sound : int32_t {
    BasicShot = 0,         // the ship fires a basic bullet
    PowerUpPickup = 1,     // the ship picks up a power-up
    ShipLosesLife = 2,
    PeriodicShot = 3,      // the periodic shooting sound, the bosses' spin shots and bullet patterns
    EnemyDies = 4,         // any ship type but 5
    BigEnemyDies = 5,      // ship type 5
    SuperPowerFires = 6,
    EnemyHit = 7,
    LaserShown = 8,        // a demon laser appears (the eye laser, each screen laser)
    LaserFires = 9,        // with a short camera shake
    BossExplosion = 10,    // one blast of a dying boss
    BossKilled = 11,
    ButtonClick = 12,
    StageRaiseFirst = 13,  // first cue of a stage raise
    Checkpoint = 14,       // also a new map revealed on the level map
    BossArrives = 15,
    StageRaiseSecond = 16, // second cue of a stage raise, also a shop purchase
    CoinA = 17,            // a coin is collected: one of CoinA..CoinC, drawn uniformly
    CoinB = 18,
    CoinC = 19,
    SustainedLaser = 20,   // the demon's long laser, a loop
    SpareA = 21,           // never played
    SpareB = 22,           // never played
    MissileLaunch = 23,    // a homing missile leaves (the ship or a boss)
    ShipBossMusic = 24,
    DemonBossMusic = 25,
    AfterBossMusic = 26,
};

inline constexpr int kSoundCount = 27;
inline constexpr int kCoinSoundCount = 3;

constexpr int Index(Sound sound) { return static_cast<int>(sound); }

// The coin sound `variant` (0..2) of the three the game draws from.
constexpr Sound CoinSound(int variant) { return static_cast<Sound>(Index(Sound::CoinA) + variant); }

}  // namespace af
