#pragma once
// Small building blocks for synthesising sound at start-up: oscillators, envelopes, filters, an
// echo, buffer helpers and a step sequencer for music loops. Everything is deterministic: the same
// calls give the same samples on every run, so sounds can be tested and cached. Noise and the
// per-sample sine are our own code; only control-rate maths goes through the maths library.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// The per-sample functions below must inline into render loops; compilers otherwise judge the
// oscillator's wave switch too big and leave a call, with its state in memory, on every sample.
#if defined(__GNUC__) || defined(__clang__)
#define AF_SYNTH_HOT inline __attribute__((always_inline))
#else
#define AF_SYNTH_HOT inline
#endif

namespace af::synth {

using Buffer = std::vector<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Filter and echo states that decay towards zero sink into denormal floats, which are many times
// slower on common CPUs and buy nothing audible. Rendering code holds one of these for its
// duration: it switches the CPU to flush such values to zero and restores the previous mode.
// (A no-op where the CPU has no such mode; the primitives stay correct, only slower.)
class DenormalGuard {
public:
    DenormalGuard();
    ~DenormalGuard();
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned int saved = 0;
};

namespace detail {
// Fractional part, rounding down; integer truncation is much cheaper than std::floor on baseline
// x86-64. Values too large to carry a fraction (and NaN) give 0.
AF_SYNTH_HOT float Wrap01(float x) {
    if (!(x > -1e7f && x < 1e7f)) return 0.0f;
    float whole = static_cast<float>(static_cast<int>(x));
    return x - (whole > x ? whole - 1.0f : whole);
}
// Correction around the saw and square discontinuities that removes most of their aliasing.
AF_SYNTH_HOT float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
}  // namespace detail

// sin(2 pi * phase) by folding into a quarter wave and a 9th-order polynomial (error below 4e-7).
// Our own code rather than std::sin: cheaper per sample, and the same bits with every maths library.
AF_SYNTH_HOT float SinCycle(float phase) {
    float q = detail::Wrap01(phase) - 0.5f;  // sin(2 pi p) = -sin(2 pi q)
    if (q > 0.25f) q = 0.5f - q;
    else if (q < -0.25f) q = -0.5f - q;
    float x = kTwoPi * q;
    float x2 = x * x;
    float s = x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f)))));
    return -s;
}

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend between semitones.
float MidiToHz(float note);
size_t SecondsToSamples(float seconds, float sampleRate);

// Our own generator rather than <random> distributions, whose output differs between standard
// libraries; a sound must not change when the game is built with another toolchain.
class Rng {
public:
    explicit Rng(uint32_t seed);
    uint32_t NextU32() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float NextUnit() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float NextBipolar() { return NextUnit() * 2.0f - 1.0f; }                                // [-1, 1)

private:
    uint64_t state;
};

// ---- Oscillators -------------------------------------------------------------------------------

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A phase-accumulating oscillator; the frequency may change every sample (sweeps, vibrato).
// Square and saw are band-limited with polyBLEP so high notes do not alias into whistles. Noise
// draws a new random value once per cycle: at or above the sample rate that is white noise, lower
// frequencies give a grainy sample-and-hold noise with a pitch of its own.
class Oscillator {
public:
    explicit Oscillator(Wave wave, uint32_t seed = 1, float startPhase = 0.0f);
    // Defined here so the per-sample call inlines into render loops.
    float Next(float frequency, float sampleRate) {
        // Negative or NaN frequencies hold the oscillator still rather than poisoning it.
        return Advance(sampleRate > 0.0f && frequency > 0.0f ? frequency / sampleRate : 0.0f);
    }
    // As Next, with the frequency given as cycles per sample (frequency / sample rate), for loops
    // that hold the frequency over a block of samples.
    AF_SYNTH_HOT float Advance(float dt) {
        float out = Shape(std::min(dt, 0.5f));
        if (wave == Wave::Noise && dt >= 1.0f) return held = rng.NextBipolar();
        phase += dt;
        if (phase >= 1.0f) {
            phase = detail::Wrap01(phase);
            if (wave == Wave::Noise) held = rng.NextBipolar();
        }
        return out;
    }
    void SetPulseWidth(float width);  // square only; kept inside 0.05..0.95
    float Phase() const { return phase; }

private:
    AF_SYNTH_HOT float Shape(float dt) const {
        using detail::PolyBlep;
        switch (wave) {
            case Wave::Sine: return SinCycle(phase);
            case Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
            case Wave::Square:
                return (phase < pulseWidth ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                       PolyBlep(detail::Wrap01(phase + 1.0f - pulseWidth), dt);
            case Wave::Triangle: return 1.0f - 4.0f * std::fabs(detail::Wrap01(phase + 0.25f) - 0.5f);
            case Wave::Noise: return held;
        }
        return 0.0f;
    }

    Wave wave;
    float phase;
    float pulseWidth = 0.5f;
    Rng rng;
    float held;
};

// ---- Envelopes ---------------------------------------------------------------------------------

struct Adsr {
    float attack = 0.005f;  // seconds from 0 to full level
    float decay = 0.1f;     // seconds from full level to the sustain level
    float sustain = 0.7f;   // level held while the note is down
    float release = 0.1f;   // seconds from the level at note-off to 0
    bool curved = false;    // decay and release bow like a natural decay instead of a straight line

    // Level at t seconds into a note held for gateTime seconds. 0 before the note starts and
    // once the release has run out; a note released during its attack releases from where it got.
    float At(float t, float gateTime) const;
    float Duration(float gateTime) const { return gateTime + release; }

private:
    float HeldLevel(float t) const;
    float Bend(float remaining) const;
};

float ExpDecay(float t, float timeConstant);

// exp(-t / timeConstant) one sample at a time with a single multiply per sample.
class ExpEnvelope {
public:
    ExpEnvelope(float timeConstant, float sampleRate, float start = 1.0f);
    float Next() {
        float out = value;
        value *= factor;
        return out;
    }

private:
    float value;
    float factor;
};

// A glide from one value (usually a frequency) to another over a duration, then holding the end.
// Exponential glides sound even to the ear; they need both ends above zero, else they run linear.
struct Sweep {
    float from = 0.0f;
    float to = 0.0f;
    float duration = 0.0f;
    bool exponential = true;
    float At(float t) const;
};

// ---- Filters -----------------------------------------------------------------------------------

class OnePole {
public:
    enum class Mode { LowPass, HighPass };
    OnePole(Mode mode, float cutoff, float sampleRate);
    void SetCutoff(float cutoff, float sampleRate);
    float Process(float x) {
        low += coefficient * (x - low);
        return mode == Mode::LowPass ? low : x - low;
    }
    void Reset() { low = 0.0f; }

private:
    Mode mode;
    float coefficient = 1.0f;
    float low = 0.0f;
};

// Second-order filter from the usual cookbook formulas. Set() may be called while running to
// sweep the filter; the state is kept, so sweeps do not click.
class Biquad {
public:
    enum class Mode { LowPass, HighPass, BandPass };
    Biquad(Mode mode, float frequency, float q, float sampleRate);
    void Set(float frequency, float q, float sampleRate);
    float Process(float x) {
        float y = b0 * x + z1;
        z1 = (b1 * x + z2) - a1 * y;  // keeps the feedback path, the loop's latency, short
        z2 = b2 * x - a2 * y;
        return y;
    }
    void Reset() { z1 = z2 = 0.0f; }

private:
    Mode mode;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
};

// ---- Effects and buffer helpers ----------------------------------------------------------------

// Feedback delay: each repeat is fed back at `feedback` and dulled by a low-pass at dampingHz
// (0 keeps repeats bright); the output is the dry input plus `mix` of the repeats.
class Echo {
public:
    Echo(float delaySeconds, float feedback, float mix, float sampleRate, float dampingHz = 0.0f);
    float Process(float x) {
        float delayed = line[position];
        float wet = damped ? damping.Process(delayed) : delayed;
        line[position] = x + feedback * wet;
        position = position + 1 == line.size() ? 0 : position + 1;
        return x + mix * wet;
    }

private:
    std::vector<float> line;
    size_t position = 0;
    float feedback;
    float mix;
    bool damped;
    OnePole damping;
};

// Runs a stateful processor (filter, echo) over a loop as if the loop had been playing for ever:
// a warm-up first feeds it the `warmup` samples that precede the loop's start in an endless
// repetition (cycling through the loop as often as needed), then the pass over the whole loop
// writes. Echo tails then wrap around into the start and the wrap point sounds like any other
// sample. The warm-up need only cover the processor's memory (see EchoMemorySamples); by
// default it is one lap.
template <class Processor>
void ProcessLooped(Buffer& loop, Processor& processor, size_t warmup = static_cast<size_t>(-1)) {
    const size_t n = loop.size();
    if (n == 0) return;
    if (warmup == static_cast<size_t>(-1)) warmup = n;
    for (size_t i = (n - warmup % n) % n, left = warmup; left > 0; --left, i = i + 1 == n ? 0 : i + 1)
        processor.Process(loop[i]);
    for (float& x : loop) x = processor.Process(x);
}

// Samples after which an echo's repeats have died down by 80 dB: the warm-up it needs in a loop.
size_t EchoMemorySamples(float delaySeconds, float feedback, float sampleRate);

// Smooth saturation: linear near 0, bends over and stays inside -1..1 for any input.
inline float SoftClip(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    float x2 = x * x;
    // The curve peaks at exactly 1 at x = 3; rounding may overshoot by an ulp.
    return std::clamp(x * (27.0f + x2) / (27.0f + 9.0f * x2), -1.0f, 1.0f);
}
float Peak(const Buffer& buffer);
float Rms(const Buffer& buffer);
// Scales the buffer so its largest magnitude is `peak`; a silent buffer is left as it is.
void NormalizePeak(Buffer& buffer, float peak);
// Adds gain * src into dst starting at dst[offset]; what falls outside dst is dropped. src and dst
// must be different buffers.
void MixInto(Buffer& dst, const Buffer& src, std::ptrdiff_t offset, float gain = 1.0f);
// As MixInto, but dst is a loop: what runs past its end continues from its start.
void MixIntoLooped(Buffer& dst, const Buffer& src, size_t offset, float gain = 1.0f);
// Linear fades over the first fadeIn and last fadeOut samples; the first and last samples become 0.
void FadeEdges(Buffer& buffer, size_t fadeIn, size_t fadeOut);
// Index of the quietest upward zero crossing, judged over a window of samples around it. Rotating
// a loop to start there keeps it seamless and makes it start (and end) softly.
size_t QuietestZeroCrossing(const Buffer& loop, size_t window);

// ---- Step sequencer ----------------------------------------------------------------------------

enum class Voice { Tone, Kick, Snare, HiHat };

// The sound of one instrument. Tone voices are two oscillators, a sub-octave sine and noise through
// an enveloped resonant low-pass; the drum voices use `decay` and `tone` and read the note's pitch
// as their tuning. The factory functions give usable starting points to adjust.
struct Patch {
    Voice voice = Voice::Tone;
    Wave wave = Wave::Saw;
    Wave wave2 = Wave::Saw;
    float osc2Mix = 0.0f;          // 0 leaves the second oscillator out
    float detuneCents = 0.0f;      // second oscillator against the first
    float octave2 = 0.0f;          // second oscillator's octave offset
    float subMix = 0.0f;           // sine one octave below
    float noiseMix = 0.0f;
    float pulseWidth = 0.5f;
    Adsr amp{};
    float cutoff = 8000.0f;        // low-pass, Hz
    float filterEnv = 0.0f;        // Hz added to the cutoff at note start, dying away
    float filterDecay = 0.2f;      // seconds
    float resonance = 0.707f;      // filter Q
    float drive = 0.0f;            // 0 clean; higher saturates for grit
    float vibratoCents = 0.0f;
    float vibratoRate = 5.0f;
    float vibratoDelay = 0.25f;    // seconds before the vibrato sets in
    float pitchDrop = 0.0f;        // semitones above the note at its start, falling away
    float pitchDropTime = 0.03f;
    float decay = 0.25f;           // drums: body decay time constant, seconds
    float tone = 0.5f;             // drums: 0 dull .. 1 bright

    static Patch Bass();
    static Patch Lead();
    static Patch Pad();
    static Patch Pluck();
    static Patch Kick();
    static Patch Snare();
    static Patch HiHat();
};

struct Note {
    float step = 0.0f;         // start, in steps of the grid
    float lengthSteps = 1.0f;  // how long the key is held
    float pitch = 60.0f;       // MIDI note number
    float velocity = 1.0f;
};

struct Track {
    Patch patch;
    std::vector<Note> notes;
    float gain = 1.0f;
    float echoSteps = 0.0f;       // echo delay in steps; 0 = no echo
    float echoFeedback = 0.35f;
    float echoMix = 0.0f;
    float echoDamping = 3500.0f;
    float pumpDepth = 0.0f;       // 0..1: ducks on every beat, the "pumping" of dance music
};

// One note rendered to the end of its release (drums: until their decay has died away).
Buffer RenderNote(const Patch& patch, float pitch, float gateSeconds, float sampleRate, uint32_t seed);

// Notes on a tempo grid, rendered into one seamless loop of `steps` steps.
class Sequencer {
public:
    Sequencer(float bpm, int stepsPerBeat, int steps, float sampleRate);
    // The returned track stays valid while the sequencer lives; add notes to it directly.
    Track& AddTrack(const Patch& patch, float gain = 1.0f);
    size_t LoopSamples() const;
    size_t StepToSample(float step) const;
    float StepSeconds() const;
    float SampleRate() const { return sampleRate; }
    // Notes whose release runs past the end continue from the start, and echoes are settled over
    // the loop, so the result plays round and round without a seam. Identical notes of a track are
    // rendered once and reused, which keeps long loops cheap.
    Buffer RenderLoop() const;

private:
    void AddNotes(Buffer& buffer, const Track& track, size_t trackIndex) const;
    void ApplyPump(Buffer& buffer, float depth) const;

    float bpm;
    int stepsPerBeat;
    int steps;
    float sampleRate;
    std::deque<Track> tracks;
};

}  // namespace af::synth
