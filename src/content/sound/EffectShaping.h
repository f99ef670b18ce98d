#pragma once
// Shared layers and finishing for the sound effects: tones that glide, filtered noise bursts,
// bell strikes and explosions, all rendered at the effect sample rate.
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace af::sound {

constexpr float kEffectSampleRate = 44100.0f;

// Every effect's peak as written in its maker is scaled by this, one factor for all so their balance
// stays as authored: the loudest effects (0.89) come out at about -3 dBFS when a scene plays its sound
// at full level, with room left for the music under them and for a few sounds at once.
constexpr float kEffectsMix = 0.6f;

synth::Buffer Silence(float seconds);

// An oscillator gliding along `pitch`, starting with a 2 ms ramp and dying away with time
// constant `decay` (0 = no decay).
synth::Buffer GlideTone(synth::Wave wave, const synth::Sweep& pitch, float seconds, float decay,
                        uint32_t seed = 1);

// Noise through a filter whose frequency follows `cutoff`, dying away with time constant `decay`.
// grainHz below the sample rate makes coarse sample-and-hold noise (crunch); 0 means white.
struct NoiseBurst {
    float seconds = 0.2f;
    float decay = 0.05f;
    synth::Biquad::Mode mode = synth::Biquad::Mode::LowPass;
    synth::Sweep cutoff{4000.0f, 4000.0f, 0.0f};
    float q = 0.707f;
    float grainHz = 0.0f;
    uint32_t seed = 1;
};
synth::Buffer RenderNoise(const NoiseBurst& burst);

// A steady tone with a 3 ms attack and a 12 ms release: a clean bleep.
synth::Buffer Beep(synth::Wave wave, float hz, float seconds);

// Runs the buffer through a filter whose frequency follows `frequency`.
void FilterSweep(synth::Buffer& buffer, synth::Biquad::Mode mode, const synth::Sweep& frequency, float q);

// Mixes src into dst starting `atSeconds` in.
void Place(synth::Buffer& dst, const synth::Buffer& src, float atSeconds, float gain = 1.0f);

// A struck metal tone: a fundamental with inharmonic partials that die faster than it does.
synth::Buffer Bell(float hz, float seconds, float decay);

// A noise blast with a falling low thump under it, driven into saturation for weight.
struct Blast {
    float seconds = 0.5f;
    NoiseBurst noise;
    synth::Sweep thump{150.0f, 45.0f, 0.2f};
    float thumpDecay = 0.1f;
    float thumpGain = 0.8f;
    float drive = 1.0f;
};
synth::Buffer RenderBlast(const Blast& blast);

// Multiplies every sample by an envelope function of time in seconds.
template <class Envelope>
void Shape(synth::Buffer& buffer, Envelope envelope) {
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] *= envelope(static_cast<float>(i) / kEffectSampleRate);
}

// Lets the last `seconds` of a clip die away instead of being cut by the final short fade.
void FadeTail(synth::Buffer& buffer, float seconds);

// Normalises to `peak` and fades both ends (1.5 ms in, 8 ms out) so the clip never starts or
// stops with a click.
AudioClip FinishEffect(const std::string& name, synth::Buffer samples, float peak);

}  // namespace af::sound
