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

AudioClip Synthesize(int index) {
    using namespace sound;
    switch (index) {
        case 0: return BasicShot();
        case 1: return PowerUpPickup();
        case 2: return ShipLosesLife();
        case 3: return EnemyShot();
        case 4: return EnemyDies();
        case 5: return BigEnemyDies();
        case 6: return SuperPower();
        case 7: return EnemyHit();
        case 8: return LaserWarning();
        case 9: return LaserFire();
        case 10: return BossExplosion();
        case 11: return BossKilled();
        case 12: return ButtonClick();
        case 13: return StageCueRise();
        case 14: return CheckpointJingle();
        case 15: return BossAlarm();
        case 16: return StageCueChime();
        case 17: return Coin(0);
        case 18: return Coin(1);
        case 19: return Coin(2);
        case 20: return LaserHum();
        case 21: return SpareBlip(0);
        case 22: return SpareBlip(1);
        case 23: return MissileLaunch();
        case 24: return RenderScore(Score::ShipBoss);
        case 25: return RenderScore(Score::DemonBoss);
        case 26: return RenderScore(Score::Victory);
        default: return {};
    }
}

}  // namespace

ClipRef BuildSoundEffect(int index) {
    if (index < 0 || index >= kSoundEffectCount) {
        Debug::Log("Sound library: no sound at index " + std::to_string(index) + " (valid: 0 to " +
                   std::to_string(kSoundEffectCount - 1) + ")");
        return nullptr;
    }
    synth::DenormalGuard guard;
    return std::make_shared<const AudioClip>(Synthesize(index));
}

std::vector<ClipRef> BuildSoundEffects() {
    std::vector<ClipRef> clips;
    clips.reserve(kSoundEffectCount);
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
    Debug::Log("Sound library: unknown music track " + std::to_string(static_cast<int>(track)));
    return nullptr;
}

}  // namespace af
