/*
 * Turns a Sound index or a MusicTrack into a finished clip held by a shared pointer to const.
 * BuildSoundEffects runs every index through BuildSoundEffect, which checks the range before it
 * casts the index and lets Synthesize pick the recipe. BuildMusic is a separate path that renders
 * a score directly. Nothing is kept between calls, so each one synthesises its clip again.
 */
#include "content/sound/SoundLibrary.h"

#include <memory>
#include <string>
#include <utility>

#include "content/sound/MusicScores.h"
#include "content/sound/SoundEffects.h"
#include "platform/audio/Synth.h"
#include "platform/core/Debug.h"

namespace af {

namespace {

AudioClip Synthesize(Sound entry) {
    using namespace sound;
    switch (entry) {
        case Sound::BasicShot: return BasicShot();
        case Sound::PowerUpPickup: return PowerUpPickup();
        case Sound::ShipLosesLife: return ShipLosesLife();
        case Sound::PeriodicShot: return EnemyShot();
        case Sound::EnemyDies: return EnemyDies();
        case Sound::BigEnemyDies: return BigEnemyDies();
        case Sound::SuperPowerFires: return SuperPower();
        case Sound::EnemyHit: return EnemyHit();
        case Sound::LaserShown: return LaserWarning();
        case Sound::LaserFires: return LaserFire();
        case Sound::BossExplosion: return BossExplosion();
        case Sound::BossKilled: return BossKilled();
        case Sound::ButtonClick: return ButtonClick();
        case Sound::StageRaiseFirst: return StageCueRise();
        case Sound::Checkpoint: return CheckpointJingle();
        case Sound::BossArrives: return BossAlarm();
        case Sound::StageRaiseSecond: return StageCueChime();
        case Sound::CoinA: return Coin(0);
        case Sound::CoinB: return Coin(1);
        case Sound::CoinC: return Coin(2);
        case Sound::SustainedLaser: return LaserHum();
        case Sound::SpareA: return SpareBlip(0);
        case Sound::SpareB: return SpareBlip(1);
        case Sound::MissileLaunch: return MissileLaunch();
        case Sound::ShipBossMusic: return RenderScore(Score::ShipBoss);
        case Sound::DemonBossMusic: return RenderScore(Score::DemonBoss);
        case Sound::AfterBossMusic: return RenderScore(Score::Victory);
    }
    // Reached only by a value that matches no case; the caller then gets a default-constructed
    // clip. With no default label above, compilers that check enum switches can still point out a
    // Sound that was added without a recipe.
    return {};
}

}  // namespace

ClipRef BuildSoundEffect(int index) {
    // The check has to come before the cast below: with 27 entries, 26 is the last index accepted,
    // and 27 is logged and gives nullptr.
    if (index < 0 || index >= kSoundEffectCount) {
        Debug::Log("Sound library: no sound at index " + std::to_string(index) + " (valid: 0 to " +
                   std::to_string(kSoundEffectCount - 1) + ")");
        return nullptr;
    }
    // A named local, so it stays in force until the clip has been fully synthesised; as an unnamed
    // temporary it would end at its own semicolon.
    synth::DenormalGuard guard;
    return std::make_shared<const AudioClip>(Synthesize(static_cast<Sound>(index)));
}

std::vector<ClipRef> BuildSoundEffects() {
    std::vector<ClipRef> clips;
    clips.reserve(kSoundEffectCount);
    // Clips are appended in index order, and this alone makes position i the clip of Sound i.
    // Skipping an entry would shift all the later ones.
    for (int i = 0; i < kSoundEffectCount; ++i) clips.push_back(BuildSoundEffect(i));
    return clips;
}

ClipRef BuildMusic(MusicTrack track) {
    switch (track) {
        case MusicTrack::Menu: return std::make_shared<const AudioClip>(sound::RenderScore(sound::Score::Menu));
        case MusicTrack::Gameplay:
            return std::make_shared<const AudioClip>(sound::RenderScore(sound::Score::Gameplay));
        case MusicTrack::CoinRush:
            return std::make_shared<const AudioClip>(sound::RenderScore(sound::Score::CoinRush));
    }
    // Each track above returns, so only a value cast from outside the enum gets here.
    Debug::Log("Sound library: unknown music track " + std::to_string(static_cast<int>(track)));
    return nullptr;
}

}  // namespace af
