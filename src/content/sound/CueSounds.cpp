// Pickups, interface sounds and the cues that mark stages, checkpoints and bosses.
#include <algorithm>
#include <cmath>

#include "content/sound/EffectShaping.h"
#include "content/sound/SoundEffects.h"

namespace af::sound {

using synth::Biquad;
using synth::Buffer;
using synth::Wave;

namespace {

// Equal-tempered note frequencies used by the cues.
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kB5 = 987.77f;
constexpr float kC6 = 1046.5f, kCs6 = 1108.73f, kD6 = 1174.66f, kE6 = 1318.51f, kFs6 = 1479.98f;
constexpr float kG6 = 1567.98f, kA6 = 1760.0f, kB6 = 1975.53f, kC7 = 2093.0f;

void AddEcho(Buffer& buffer, float delay, float feedback, float mix) {
    synth::Echo echo(delay, feedback, mix, kEffectSampleRate, 5000.0f);
    for (float& x : buffer) x = echo.Process(x);
}


}  // namespace

AudioClip PowerUpPickup() {
    const float seconds = 0.55f;
    Buffer chime = Silence(seconds);
    const float notes[] = {kC6, kE6, kG6, kC7};
    for (int i = 0; i < 4; ++i) {
        float at = 0.055f * static_cast<float>(i);
        Place(chime, Bell(notes[i], seconds - at, 0.18f), at, 0.5f);
    }
    Place(chime, GlideTone(Wave::Sine, {500.0f, 2000.0f, 0.2f}, 0.3f, 0.08f), 0.0f, 0.3f);
    AddEcho(chime, 0.09f, 0.3f, 0.35f);
    FadeTail(chime, 0.12f);
    return FinishEffect("power_up", std::move(chime), 0.7f);
}

AudioClip ButtonClick() {
    Buffer click = GlideTone(Wave::Sine, {1500.0f, 1100.0f, 0.02f}, 0.05f, 0.012f);
    Place(click, GlideTone(Wave::Square, {750.0f, 750.0f, 0.0f}, 0.05f, 0.004f), 0.0f, 0.25f);
    return FinishEffect("button_click", std::move(click), 0.5f);
}

AudioClip StageCueRise() {
    // Two bleeps a fifth apart: the stage is about to go up.
    Buffer cue = Silence(0.4f);
    Place(cue, Beep(Wave::Square, kG5, 0.1f), 0.0f, 0.6f);
    Place(cue, Beep(Wave::Triangle, kG5 * 2.0f, 0.1f), 0.0f, 0.3f);
    Buffer high = Beep(Wave::Square, kD6, 0.28f);
    Place(high, Beep(Wave::Triangle, kD6 * 2.0f, 0.28f), 0.0f, 0.5f);
    Shape(high, [](float t) { return synth::ExpDecay(t, 0.12f); });
    Place(cue, high, 0.1f, 0.6f);
    FilterSweep(cue, Biquad::Mode::LowPass, {5000.0f, 5000.0f, 0.0f}, 0.7f);
    return FinishEffect("stage_cue_rise", std::move(cue), 0.55f);
}

AudioClip CheckpointJingle() {
    const float seconds = 1.3f;
    Buffer jingle = Silence(seconds);
    const float run[] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i) {
        float at = 0.1f * static_cast<float>(i);
        Place(jingle, Bell(run[i], 0.4f, 0.3f), at, 0.5f);
        Place(jingle, GlideTone(Wave::Triangle, {run[i], run[i], 0.0f}, 0.3f, 0.08f), at, 0.3f);
    }
    for (float hz : {kC5, kE5, kG5, kC6, kE6}) Place(jingle, Bell(hz, seconds - 0.42f, 0.5f), 0.42f, 0.35f);
    AddEcho(jingle, 0.15f, 0.3f, 0.3f);
    FadeTail(jingle, 0.3f);
    return FinishEffect("checkpoint_jingle", std::move(jingle), 0.72f);
}

AudioClip BossAlarm() {
    // Three rising sirens over a drone that grows: something big is coming.
    const float seconds = 1.5f;
    Buffer alarm = Silence(seconds);
    for (int i = 0; i < 3; ++i) {
        Buffer whoop = GlideTone(Wave::Square, {380.0f, 920.0f, 0.4f}, 0.45f, 0.0f, 40 + i);
        Place(whoop, GlideTone(Wave::Saw, {380.0f, 920.0f, 0.4f}, 0.45f, 0.0f, 50 + i), 0.0f, 0.5f);
        Shape(whoop, [](float t) { return std::clamp(std::min(t / 0.02f, (0.45f - t) / 0.05f), 0.0f, 1.0f); });
        Place(alarm, whoop, 0.48f * static_cast<float>(i));
    }
    FilterSweep(alarm, Biquad::Mode::LowPass, {3000.0f, 3000.0f, 0.0f}, 0.8f);
    Buffer drone = GlideTone(Wave::Saw, {55.0f, 55.0f, 0.0f}, seconds, 0.0f);
    FilterSweep(drone, Biquad::Mode::LowPass, {300.0f, 900.0f, seconds}, 1.0f);
    Shape(drone, [seconds](float t) { return std::min(t / seconds, (seconds - t) / 0.1f); });
    Place(alarm, drone, 0.0f, 0.4f);
    return FinishEffect("boss_alarm", std::move(alarm), 0.75f);
}

AudioClip StageCueChime() {
    // A bright two-note chime with a shimmer on top: the stage went up, or a purchase went through.
    const float seconds = 0.5f;
    Buffer chime = Silence(seconds);
    Place(chime, Bell(kE6, seconds, 0.16f), 0.0f, 0.5f);
    Place(chime, Bell(kB6, seconds - 0.07f, 0.25f), 0.07f, 0.5f);
    const NoiseBurst shimmer{.seconds = 0.2f, .decay = 0.05f, .mode = Biquad::Mode::HighPass,
                             .cutoff = {7000.0f, 7000.0f, 0.0f}, .seed = 60};
    Place(chime, RenderNoise(shimmer), 0.07f, 0.2f);
    FadeTail(chime, 0.15f);
    return FinishEffect("stage_cue_chime", std::move(chime), 0.62f);
}

AudioClip Coin(int variant) {
    // The classic two-step coin: a short note, then a higher ringing one. The three variants
    // differ in pitch and colour so a stream of coins does not sound like a machine gun.
    struct CoinVoice { float first, second; Wave colour; };
    static constexpr CoinVoice kVoices[3] = {
        {kB5, kE6, Wave::Square}, {kCs6, kFs6, Wave::Triangle}, {kE6, kA6, Wave::Saw}};
    const CoinVoice& v = kVoices[std::clamp(variant, 0, 2)];
    const float seconds = 0.2f, split = 0.055f;
    Buffer coin = Silence(seconds);
    Buffer first = Beep(Wave::Sine, v.first, split);
    Place(first, Beep(v.colour, v.first, split), 0.0f, 0.3f);
    Place(coin, first, 0.0f);
    Buffer second = Bell(v.second, seconds - split, 0.06f);
    Place(second, GlideTone(v.colour, {v.second, v.second, 0.0f}, seconds - split, 0.04f), 0.0f, 0.2f);
    Place(coin, second, split);
    FilterSweep(coin, Biquad::Mode::LowPass, {7000.0f, 7000.0f, 0.0f}, 0.7f);
    FadeTail(coin, 0.05f);
    static const char* kNames[3] = {"coin_a", "coin_b", "coin_c"};
    return FinishEffect(kNames[std::clamp(variant, 0, 2)], std::move(coin), 0.38f);
}

AudioClip SpareBlip(int variant) {
    // Never played by the game; they only keep the table complete, so they are short and quiet.
    if (variant == 0)
        return FinishEffect("spare_blip_a", GlideTone(Wave::Sine, {520.0f, 520.0f, 0.0f}, 0.06f, 0.02f), 0.18f);
    return FinishEffect("spare_blip_b", GlideTone(Wave::Triangle, {900.0f, 650.0f, 0.05f}, 0.05f, 0.015f), 0.18f);
}

}  // namespace af::sound
