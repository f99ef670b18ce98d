#include "content/sound/MusicScores.h"

#include <algorithm>
#include <utility>

namespace af::sound {

namespace {

const char* ScoreName(Score score) {
    switch (score) {
        case Score::Menu: return "music_menu";
        case Score::Gameplay: return "music_gameplay";
        case Score::CoinRush: return "music_coin_rush";
        case Score::ShipBoss: return "music_ship_boss";
        case Score::DemonBoss: return "music_demon_boss";
        case Score::Victory: return "music_victory";
    }
    return "music";
}

synth::Sequencer WriteScore(Score score) {
    switch (score) {
        case Score::Menu: return WriteMenuScore();
        case Score::Gameplay: return WriteGameplayScore();
        case Score::CoinRush: return WriteCoinRushScore();
        case Score::ShipBoss: return WriteShipBossScore();
        case Score::DemonBoss: return WriteDemonBossScore();
        case Score::Victory: return WriteVictoryScore();
    }
    return WriteMenuScore();
}

// Mastering keeps the loop a loop: the DC blocker runs over it circularly and the rest is
// memoryless, so nothing introduces a seam at the wrap.
void Master(synth::Buffer& mix) {
    synth::OnePole dcBlock(synth::OnePole::Mode::HighPass, 25.0f, kMusicSampleRate);
    synth::ProcessLooped(mix, dcBlock, synth::SecondsToSamples(0.5f, kMusicSampleRate));
    synth::NormalizePeak(mix, 1.0f);
    // Gentle saturation tames the few loudest peaks (kick on chord) so the loop can sit louder.
    for (float& x : mix) x = synth::SoftClip(1.4f * x);
    // Loops are matched in loudness, not in peak, so a scene change does not jump in level: a
    // smooth pad-heavy loop would otherwise sound louder than a punchy one with the same peak. The
    // level sits well under the effects' (about -24 dBFS RMS, peaks near -11 dBFS), so the shots and
    // blasts carry over it and a busy moment does not clip.
    constexpr float kTargetRms = 0.063f, kMaxPeak = 0.28f;
    float rms = synth::Rms(mix), peak = synth::Peak(mix);
    if (rms <= 0.0f) return;
    float gain = std::min(kTargetRms / rms, kMaxPeak / peak);
    for (float& x : mix) x *= gain;
}

}  // namespace

AudioClip RenderScore(Score score) {
    synth::DenormalGuard guard;
    synth::Buffer mix = WriteScore(score).RenderLoop();
    Master(mix);
    AudioClip clip;
    clip.name = ScoreName(score);
    clip.sampleRate = static_cast<int>(kMusicSampleRate);
    clip.channels = 1;
    clip.samples = std::move(mix);
    clip.loopable = true;
    return clip;
}

}  // namespace af::sound
