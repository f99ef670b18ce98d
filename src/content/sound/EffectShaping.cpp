/*
 * Renders and finishes mono sound effects as float buffers. GlideTone and RenderNoise make the raw
 * layers, Beep, Bell and RenderBlast build on them, and Place adds one layer onto another at a
 * given time. Levels may run past full scale while layers pile up, because FinishEffect brings the
 * peak down at the end. It must therefore come last, after any FilterSweep, Shape or FadeTail.
 */
#include "content/sound/EffectShaping.h"

#include <algorithm>
#include <utility>

namespace af::sound {

using synth::Buffer;

Buffer Silence(float seconds) { return Buffer(synth::SecondsToSamples(seconds, kEffectSampleRate), 0.0f); }

Buffer GlideTone(synth::Wave wave, const synth::Sweep& pitch, float seconds, float decay, uint32_t seed) {
    // The glide is followed at control rate, once per block, which is inaudible and far cheaper
    // than evaluating the sweep for every sample.
    constexpr size_t kControlBlock = 16;
    Buffer out = Silence(seconds);
    synth::Oscillator osc(wave, seed);
    // Zero decay becomes a time constant of a billion seconds, which is flat over any clip and
    // spares the envelope a zero.
    synth::ExpEnvelope level(decay > 0.0f ? decay : 1e9f, kEffectSampleRate);
    const size_t ramp = synth::SecondsToSamples(0.002f, kEffectSampleRate);
    for (size_t i = 0; i < out.size(); i += kControlBlock) {
        // Cycles per sample: 441 Hz gives 441 / 44100 = 0.01.
        float dt = pitch.At(static_cast<float>(i) / kEffectSampleRate) / kEffectSampleRate;
        // The last block may be short: 0.2 s is 8820 samples, 551 blocks of 16 and then 4 more.
        size_t end = std::min(out.size(), i + kControlBlock);
        for (size_t k = i; k < end; ++k) {
            float attack = k < ramp ? static_cast<float>(k) / static_cast<float>(ramp) : 1.0f;
            out[k] = osc.Advance(dt) * level.Next() * attack;
        }
    }
    return out;
}

Buffer RenderNoise(const NoiseBurst& burst) {
    constexpr size_t kControlBlock = 32;
    Buffer out = Silence(burst.seconds);
    synth::Oscillator noise(synth::Wave::Noise, burst.seed);
    synth::Biquad filter(burst.mode, burst.cutoff.At(0.0f), burst.q, kEffectSampleRate);
    synth::ExpEnvelope level(burst.decay > 0.0f ? burst.decay : 1e9f, kEffectSampleRate);
    // A grain rate of 1500 Hz holds each random value for about 29 samples; at the full sample
    // rate every sample gets a new one.
    float grain = burst.grainHz > 0.0f ? burst.grainHz : kEffectSampleRate;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % kControlBlock == 0)
            filter.Set(burst.cutoff.At(static_cast<float>(i) / kEffectSampleRate), burst.q, kEffectSampleRate);
        out[i] = filter.Process(noise.Next(grain, kEffectSampleRate)) * level.Next();
    }
    return out;
}

Buffer Beep(synth::Wave wave, float hz, float seconds) {
    Buffer out = GlideTone(wave, {hz, hz, 0.0f}, seconds, 0.0f);
    // A 0.1 s beep is at full level from 3 ms to 88 ms. Below 15 ms in total the two slopes meet
    // early and full level is never reached.
    Shape(out, [seconds](float t) { return std::clamp(std::min(t / 0.003f, (seconds - t) / 0.012f), 0.0f, 1.0f); });
    return out;
}

void FilterSweep(Buffer& buffer, synth::Biquad::Mode mode, const synth::Sweep& frequency, float q) {
    constexpr size_t kControlBlock = 32;
    synth::Biquad filter(mode, frequency.At(0.0f), q, kEffectSampleRate);
    for (size_t i = 0; i < buffer.size(); ++i) {
        if (i % kControlBlock == 0) filter.Set(frequency.At(static_cast<float>(i) / kEffectSampleRate), q, kEffectSampleRate);
        buffer[i] = filter.Process(buffer[i]);
    }
}

void Place(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    synth::MixInto(dst, src, static_cast<std::ptrdiff_t>(synth::SecondsToSamples(atSeconds, kEffectSampleRate)), gain);
}

// Sums three sine partials; 1000 Hz also sounds at 2760 and 5400 Hz. Keep hz under about 4080, or
// the top partial passes half the sample rate and folds back as a false tone. A decay of 0 would
// make all three ring undamped.
Buffer Bell(float hz, float seconds, float decay) {
    // Partial ratios and relative decays of a small bar bell.
    static constexpr float kRatio[3] = {1.0f, 2.76f, 5.40f};
    static constexpr float kGain[3] = {1.0f, 0.45f, 0.2f};
    static constexpr float kDecayScale[3] = {1.0f, 0.45f, 0.2f};
    Buffer out = Silence(seconds);
    for (int p = 0; p < 3; ++p) {
        Buffer partial = GlideTone(synth::Wave::Sine, {hz * kRatio[p], hz * kRatio[p], 0.0f}, seconds,
                                   decay * kDecayScale[p]);
        synth::MixInto(out, partial, 0, kGain[p]);
    }
    return out;
}

Buffer RenderBlast(const Blast& blast) {
    // Works on a copy because the blast's length replaces the burst's own, so a length set in the
    // burst has no effect here.
    NoiseBurst noise = blast.noise;
    noise.seconds = blast.seconds;
    Buffer out = RenderNoise(noise);
    Buffer thump = GlideTone(synth::Wave::Sine, blast.thump, blast.seconds, blast.thumpDecay);
    synth::MixInto(out, thump, 0, blast.thumpGain);
    if (blast.drive > 0.0f) {
        // Levelling first makes drive mean the same for quiet and loud mixes: drive 3 always sends
        // peaks of 4 into the clipper. With drive 0 the raw sum is returned.
        synth::NormalizePeak(out, 1.0f);
        for (float& x : out) x = synth::SoftClip(x * (1.0f + blast.drive));
    }
    return out;
}

void FadeTail(Buffer& buffer, float seconds) {
    const float end = static_cast<float>(buffer.size()) / kEffectSampleRate;
    Shape(buffer, [end, seconds](float t) {
        // Squaring eases the end: halfway through the fade the gain is 0.25. If the buffer is
        // shorter than the fade, it starts already lowered.
        float u = std::clamp((end - t) / seconds, 0.0f, 1.0f);
        return u * u;
    });
}

AudioClip FinishEffect(const std::string& name, Buffer samples, float peak) {
    // A peak of 0.89 becomes 0.89 * 0.6 = 0.534. The edge fades follow and can only lower samples,
    // so that stays the ceiling.
    synth::NormalizePeak(samples, peak * kEffectsMix);
    synth::FadeEdges(samples, synth::SecondsToSamples(0.0015f, kEffectSampleRate),
                     synth::SecondsToSamples(0.008f, kEffectSampleRate));
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = static_cast<int>(kEffectSampleRate);
    clip.channels = 1;
    clip.samples = std::move(samples);
    clip.loopable = false;
    return clip;
}

}  // namespace af::sound
