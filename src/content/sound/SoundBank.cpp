#include "content/sound/SoundBank.h"

#include <array>
#include <memory>
#include <string>

#include "content/bake/BakedSound.h"
#include "content/bake/ContentBake.h"
#include "content/sound/ClipShelf.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Debug.h"
#include "platform/core/WorkerPool.h"

namespace af {
namespace {

constexpr std::array<const char*, kSoundEffectCount> kEffectNames = {
    "basic_shot",     "power_up",        "ship_loses_life", "enemy_shot",      "enemy_dies",      "big_enemy_dies",
    "super_power",    "enemy_hit",       "laser_warning",   "laser_fire",      "boss_explosion",  "boss_killed",
    "button_click",   "stage_cue_rise",  "checkpoint_jingle", "boss_alarm",    "stage_cue_chime", "coin_a",
    "coin_b",         "coin_c",          "laser_hum",       "spare_blip_a",    "spare_blip_b",    "missile_launch",
    "music_ship_boss", "music_demon_boss", "music_victory"};
constexpr std::array<const char*, 3> kMusicNames = {"music_menu", "music_gameplay", "music_coin_rush"};

struct Bank {
    std::vector<ClipRef> effects;
    std::array<ClipRef, 3> music;
    ClipShelf shelf;
};

// The clip from the build's baked content when it has a good copy, else synthesised here.
template <class Make>
auto BakedOr(std::string key, Make make) {
    return [bake = ContentBake(), key = std::move(key), make]() -> ClipRef {
        if (bake) {
            std::string error;
            if (ClipRef clip = ReadBakedClip(*bake, key, error)) return clip;
            Debug::Log("Sound: " + error + "; making that clip instead");
        }
        return make();
    };
}

void SubmitMusic(Bank& b, MusicTrack t) {
    b.music[size_t(t)] =
        b.shelf.Submit(WorkerPool::Shared(), kMusicNames[size_t(t)], BakedOr(MusicKey(t), [t] { return BuildMusic(t); }));
}

Bank& Get() {
    static Bank bank = [] {
        Bank b;
        WorkerPool& pool = WorkerPool::Shared();
        b.effects.resize(kSoundEffectCount);
        auto effect = [&](int i) {
            b.effects[size_t(i)] =
                b.shelf.Submit(pool, kEffectNames[size_t(i)], BakedOr(EffectKey(i), [i] { return BuildSoundEffect(i); }));
        };
        // What play asks for first goes first: the effects, the music of the first scenes, the boss
        // loops. The coin rush area's music waits until that scene asks for it.
        for (int i = 0; i < Index(Sound::ShipBossMusic); ++i) effect(i);
        SubmitMusic(b, MusicTrack::Menu);
        SubmitMusic(b, MusicTrack::Gameplay);
        for (int i = Index(Sound::ShipBossMusic); i < kSoundEffectCount; ++i) effect(i);
        return b;
    }();
    return bank;
}

}  // namespace

void BeginSoundLoading() { Get(); }

void DropSoundSamples() { Get().shelf.DropSamples(); }

void SettleSoundSamples() {
    if (!AudioBackend::Current().readsSamples()) return DropSoundSamples();
    // Only to the backend in use now: a later one (a test's) would find clips its predecessor emptied.
    Get().shelf.HandOver([generation = AudioBackend::generation()](const std::shared_ptr<AudioClip>& clip) {
        if (AudioBackend::generation() == generation) AudioBackend::Current().Adopt(clip);
    });
}

const std::vector<ClipRef>& SoundEffectTable() { return Get().effects; }

ClipRef SceneMusic(MusicTrack track) {
    const size_t i = size_t(track);
    if (i >= kMusicNames.size()) return nullptr;
    Bank& b = Get();
    if (!b.music[i]) SubmitMusic(b, track);
    return b.music[i];
}

const char* SoundEffectName(int index) {
    return index >= 0 && index < kSoundEffectCount ? kEffectNames[size_t(index)] : "";
}

}  // namespace af
