// Weapons and lasers.
#include <algorithm>
#include <cmath>

#include "content/sound/EffectShaping.h"
#include "content/sound/SoundEffects.h"

namespace af::sound {

using synth::Biquad;
using synth::Buffer;
using synth::Wave;

AudioClip BasicShot() {
    // Fired several times a second for a whole run: short, bright and not loud.
    Buffer shot = GlideTone(Wave::Square, {1800.0f, 450.0f, 0.07f}, 0.09f, 0.03f);
    Place(shot, GlideTone(Wave::Saw, {3600.0f, 900.0f, 0.07f}, 0.09f, 0.02f), 0.0f, 0.3f);
    synth::OnePole lowCut(synth::OnePole::Mode::HighPass, 300.0f, kEffectSampleRate);
    for (float& x : shot) x = lowCut.Process(x);
    return FinishEffect("basic_shot", std::move(shot), 0.4f);
}

AudioClip EnemyShot() {
    // Rounder and lower than the player's shot so the two are told apart in a fire fight.
    Buffer shot = GlideTone(Wave::Triangle, {1000.0f, 240.0f, 0.06f}, 0.08f, 0.03f);
    const NoiseBurst puff{.seconds = 0.08f, .decay = 0.008f, .mode = Biquad::Mode::BandPass,
                          .cutoff = {2500.0f, 2500.0f, 0.0f}, .seed = 3};
    Place(shot, RenderNoise(puff), 0.0f, 0.4f);
    return FinishEffect("enemy_shot", std::move(shot), 0.34f);
}

AudioClip MissileLaunch() {
    const NoiseBurst air{.seconds = 0.55f, .decay = 0.0f, .mode = Biquad::Mode::BandPass,
                         .cutoff = {500.0f, 3000.0f, 0.35f}, .q = 1.8f, .seed = 11};
    Buffer whoosh = RenderNoise(air);
    Shape(whoosh, [](float t) { return t < 0.06f ? t / 0.06f : synth::ExpDecay(t - 0.06f, 0.15f); });
    Buffer rumble = GlideTone(Wave::Saw, {90.0f, 55.0f, 0.4f}, 0.55f, 0.12f);
    FilterSweep(rumble, Biquad::Mode::LowPass, {400.0f, 400.0f, 0.0f}, 0.7f);
    Place(whoosh, rumble, 0.0f, 0.5f);
    Place(whoosh, GlideTone(Wave::Square, {600.0f, 1500.0f, 0.1f}, 0.55f, 0.04f), 0.0f, 0.15f);
    return FinishEffect("missile_launch", std::move(whoosh), 0.5f);
}

AudioClip LaserWarning() {
    // Charges for the one second between showing the laser and firing it: rising pitch, a
    // flutter that speeds up, and a filter that opens.
    const float seconds = 1.0f;
    Buffer charge = Silence(seconds);
    synth::Oscillator saw(Wave::Saw), sine(Wave::Sine);
    synth::Sweep pitch{180.0f, 1400.0f, 0.95f};
    float flutterPhase = 0.0f;
    for (size_t i = 0; i < charge.size(); ++i) {
        float t = static_cast<float>(i) / kEffectSampleRate;
        float f = pitch.At(t);
        flutterPhase += (6.0f + 22.0f * t / seconds) / kEffectSampleRate;
        float flutter = 0.55f + 0.45f * synth::SinCycle(flutterPhase);
        float swell = 0.25f + 0.75f * t / seconds;
        charge[i] = (saw.Next(f, kEffectSampleRate) + 0.6f * sine.Next(2.0f * f, kEffectSampleRate)) * flutter * swell;
    }
    FilterSweep(charge, Biquad::Mode::LowPass, {800.0f, 6000.0f, seconds}, 1.2f);
    FadeTail(charge, 0.05f);  // cut short on purpose: the laser fires as this ends
    return FinishEffect("laser_warning", std::move(charge), 0.6f);
}

AudioClip LaserFire() {
    const float seconds = 0.7f;
    Buffer beam = GlideTone(Wave::Saw, {110.0f, 90.0f, 0.6f}, seconds, 0.25f);
    Place(beam, GlideTone(Wave::Saw, {165.0f, 135.0f, 0.6f}, seconds, 0.25f, 2), 0.0f, 0.7f);
    Place(beam, GlideTone(Wave::Square, {55.0f, 45.0f, 0.6f}, seconds, 0.3f, 3), 0.0f, 0.5f);
    FilterSweep(beam, Biquad::Mode::LowPass, {6000.0f, 600.0f, 0.5f}, 1.0f);
    Place(beam, GlideTone(Wave::Square, {2400.0f, 300.0f, 0.15f}, seconds, 0.06f), 0.0f, 0.5f);
    const NoiseBurst crackle{.seconds = seconds, .decay = 0.15f, .mode = Biquad::Mode::BandPass,
                             .cutoff = {5000.0f, 800.0f, 0.4f}, .q = 1.0f, .seed = 12};
    Place(beam, RenderNoise(crackle), 0.0f, 0.6f);
    for (float& x : beam) x = synth::SoftClip(2.5f * x);
    FadeTail(beam, 0.2f);
    return FinishEffect("laser_fire", std::move(beam), 0.85f);
}

namespace {

// A filter swept by a function of the position in the loop, for use with ProcessLooped: the
// position restarts with each pass, so both passes see the same sweep.
struct LoopSweptFilter {
    Biquad filter;
    size_t length;
    size_t position = 0;
    float (*cutoffAt)(float seconds);
    float q;

    float Process(float x) {
        if (position % 32 == 0)
            filter.Set(cutoffAt(static_cast<float>(position) / kEffectSampleRate), q, kEffectSampleRate);
        position = position + 1 == length ? 0 : position + 1;
        return filter.Process(x);
    }
};

float HumCutoff(float t) { return 1400.0f + 900.0f * synth::SinCycle(4.0f * t); }
float HissCutoff(float) { return 3000.0f; }

}  // namespace

AudioClip LaserHum() {
    // The game plays this every half second while the eye laser burns, so it lasts exactly 0.5 s
    // and is one seamless loop: every partial, the beating, the tremolo and the filter wobble
    // complete whole cycles in it (all multiples of 2 Hz).
    const size_t length = synth::SecondsToSamples(0.5f, kEffectSampleRate);
    Buffer hum(length, 0.0f);
    synth::Oscillator saw(Wave::Saw), beating(Wave::Saw, 2, 0.3f), sub(Wave::Sine), buzz(Wave::Square, 3);
    buzz.SetPulseWidth(0.3f);
    synth::Oscillator noise(Wave::Noise, 13);
    Buffer hiss(length, 0.0f);
    for (size_t i = 0; i < length; ++i) {
        float t = static_cast<float>(i) / kEffectSampleRate;
        float s = saw.Next(110.0f, kEffectSampleRate) + 0.8f * beating.Next(112.0f, kEffectSampleRate) +
                  0.6f * sub.Next(55.0f, kEffectSampleRate) + 0.25f * buzz.Next(220.0f, kEffectSampleRate);
        hum[i] = s * (0.8f + 0.2f * synth::SinCycle(8.0f * t));
        hiss[i] = noise.Next(kEffectSampleRate, kEffectSampleRate);
    }
    LoopSweptFilter humFilter{Biquad(Biquad::Mode::LowPass, HumCutoff(0.0f), 3.0f, kEffectSampleRate), length, 0,
                              HumCutoff, 3.0f};
    synth::ProcessLooped(hum, humFilter);
    LoopSweptFilter hissFilter{Biquad(Biquad::Mode::BandPass, 3000.0f, 2.0f, kEffectSampleRate), length, 0,
                               HissCutoff, 2.0f};
    synth::ProcessLooped(hiss, hissFilter);
    synth::MixInto(hum, hiss, 0, 0.5f);
    for (float& x : hum) x = synth::SoftClip(1.5f * x);
    // Start on the quietest zero crossing: still seamless, and back-to-back copies that leave a
    // small gap between them (the game's waits end on frame boundaries) do not click.
    size_t start = synth::QuietestZeroCrossing(hum, synth::SecondsToSamples(0.002f, kEffectSampleRate));
    std::rotate(hum.begin(), hum.begin() + static_cast<std::ptrdiff_t>(start), hum.end());
    synth::NormalizePeak(hum, 0.5f * kEffectsMix);
    AudioClip clip;
    clip.name = "laser_hum";
    clip.sampleRate = static_cast<int>(kEffectSampleRate);
    clip.samples = std::move(hum);
    clip.loopable = true;
    return clip;
}

}  // namespace af::sound
