/*
 * Turns patches and notes into buffers of float samples. Sequencer::RenderLoop walks the tracks,
 * AddNotes gets each distinct note from RenderNote, and MixIntoLooped adds it to the loop with its
 * tail wrapped round. A track with echo or pump is built in a separate buffer, echoed, pumped and
 * then mixed in. RenderNote chooses a drum or tone renderer by the patch's voice. Oscillators,
 * envelopes and filters carry state between samples, so they must be stepped in playing order.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace af::synth {

DenormalGuard::DenormalGuard() {
#if defined(__SSE__) || defined(_M_X64)
    // This register belongs to the calling thread, so the guard must be destroyed on the thread
    // that made it. Guards may nest, as in RenderLoop and RenderNote, because each puts back the
    // value it found.
    saved = _mm_getcsr();
    _mm_setcsr(saved | 0x8040u);  // flush-to-zero and denormals-are-zero
#endif
}

DenormalGuard::~DenormalGuard() {
#if defined(__SSE__) || defined(_M_X64)
    _mm_setcsr(saved);
#endif
}

// Twelve notes double the frequency: 57 gives 220 Hz, 69 gives 440 and 81 gives 880.
float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

size_t SecondsToSamples(float seconds, float sampleRate) {
    // Written as negated comparisons so that NaN also ends up here and gives 0.
    if (!(seconds > 0.0f) || !(sampleRate > 0.0f)) return 0;
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
}

// ---- Rng (splitmix64) --------------------------------------------------------------------------

Rng::Rng(uint32_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

// ---- Oscillator --------------------------------------------------------------------------------

Oscillator::Oscillator(Wave wave, uint32_t seed, float startPhase)
    : wave(wave), phase(detail::Wrap01(startPhase)), rng(seed), held(0.0f) {
    // Draws the first noise value now; otherwise low-frequency noise would hold 0 for its whole
    // first cycle.
    held = rng.NextBipolar();
}

void Oscillator::SetPulseWidth(float width) { pulseWidth = std::clamp(width, 0.05f, 0.95f); }

// ---- Envelopes ---------------------------------------------------------------------------------

float Adsr::Bend(float remaining) const {
    // The cube falls fast at first and then flattens: with half the time remaining the result is
    // 0.125 instead of 0.5.
    return curved ? remaining * remaining * remaining : remaining;
}

// Level while the key is down. At never passes a negative t, so a zero attack or decay fails its
// comparison and is skipped before the division.
float Adsr::HeldLevel(float t) const {
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return sustain + (1.0f - sustain) * Bend(1.0f - t / decay);
    return sustain;
}

float Adsr::At(float t, float gateTime) const {
    if (t < 0.0f) return 0.0f;
    // Clamping the time to the gate freezes the level reached at note-off. With a 0.01 s attack
    // and a 0.005 s gate it is 0.5, and the release falls from there rather than from full level.
    float held = HeldLevel(std::min(t, std::max(gateTime, 0.0f)));
    if (t <= gateTime) return held;
    if (release <= 0.0f) return 0.0f;
    float remaining = 1.0f - (t - gateTime) / release;
    return remaining > 0.0f ? held * Bend(remaining) : 0.0f;
}

float ExpDecay(float t, float timeConstant) {
    // A time constant of zero or less acts as an instant drop: 1 up to time zero, then 0.
    if (timeConstant <= 0.0f) return t > 0.0f ? 0.0f : 1.0f;
    return std::exp(-std::max(t, 0.0f) / timeConstant);
}

ExpEnvelope::ExpEnvelope(float timeConstant, float sampleRate, float start)
    : value(start),
      factor(timeConstant > 0.0f && sampleRate > 0.0f ? std::exp(-1.0f / (timeConstant * sampleRate))
                                                      : 0.0f) {}

float Sweep::At(float t) const {
    // Also handles a zero duration, which would otherwise divide by zero below.
    if (duration <= 0.0f || t >= duration) return to;
    float u = std::max(t, 0.0f) / duration;
    // Equal times give equal ratios: halfway from 200 to 800 this returns 400, where the linear
    // path returns 500.
    if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

// ---- Filters -----------------------------------------------------------------------------------

OnePole::OnePole(Mode mode, float cutoff, float sampleRate) : mode(mode) {
    SetCutoff(cutoff, sampleRate);
}

void OnePole::SetCutoff(float cutoff, float sampleRate) {
    if (!(sampleRate > 0.0f)) return;
    // The limits keep the coefficient between 0 and 1, at most about 0.95, so the low-pass state
    // moves towards the input without overshooting it.
    float fc = std::clamp(cutoff, 1.0f, 0.49f * sampleRate);
    coefficient = 1.0f - std::exp(-kTwoPi * fc / sampleRate);
}

Biquad::Biquad(Mode mode, float frequency, float q, float sampleRate) : mode(mode) {
    Set(frequency, q, sampleRate);
}

void Biquad::Set(float frequency, float q, float sampleRate) {
    // An unusable sample rate keeps the previous coefficients; in a new filter those pass the
    // input through unchanged.
    if (!(sampleRate > 0.0f)) return;
    // Staying below half the sample rate keeps sin(w0) above zero, and with it alpha, which the
    // filter needs to be stable.
    float f = std::clamp(frequency, 10.0f, 0.49f * sampleRate);
    float w0 = kTwoPi * f / sampleRate;
    float cosW = std::cos(w0);
    float alpha = std::sin(w0) / (2.0f * std::max(q, 0.05f));
    // Every coefficient is divided by a0 so that Process needs no division per sample.
    float a0 = 1.0f + alpha;
    switch (mode) {
        case Mode::LowPass:
            // At zero frequency the b terms sum to 2(1 - cosW)/a0, as does 1 + a1 + a2, so a
            // steady input passes at gain 1. The high-pass b terms sum to 0 instead.
            b0 = b2 = (1.0f - cosW) * 0.5f / a0;
            b1 = (1.0f - cosW) / a0;
            break;
        case Mode::HighPass:
            b0 = b2 = (1.0f + cosW) * 0.5f / a0;
            b1 = -(1.0f + cosW) / a0;
            break;
        case Mode::BandPass:
            b0 = alpha / a0;
            b1 = 0.0f;
            b2 = -alpha / a0;
            break;
    }
    a1 = -2.0f * cosW / a0;
    a2 = (1.0f - alpha) / a0;
}

// ---- Echo and buffer helpers -------------------------------------------------------------------

Echo::Echo(float delaySeconds, float feedback, float mix, float sampleRate, float dampingHz)
    : line(std::max<size_t>(1, SecondsToSamples(delaySeconds, sampleRate)), 0.0f),
      // Feedback at or above 1 would grow without end.
      feedback(std::clamp(feedback, 0.0f, 0.95f)),
      mix(mix),
      damped(dampingHz > 0.0f),
      damping(OnePole::Mode::LowPass, dampingHz > 0.0f ? dampingHz : 1000.0f, sampleRate) {}

size_t EchoMemorySamples(float delaySeconds, float feedback, float sampleRate) {
    size_t delay = std::max<size_t>(1, SecondsToSamples(delaySeconds, sampleRate));
    // Must match the clamp in Echo's constructor, or the warm-up would be sized for a different
    // echo. A feedback of 0.35 needs 9 repeats to fall below 1e-4, so the result is 10 delays.
    float fb = std::clamp(feedback, 0.0f, 0.95f);
    if (fb <= 0.0f) return delay;
    // Repeats until fb^n < 1e-4, plus the first one.
    float repeats = std::ceil(std::log(1e-4f) / std::log(fb));
    return delay * (static_cast<size_t>(repeats) + 1);
}

float Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float x : buffer) peak = std::max(peak, std::fabs(x));
    return peak;
}

float Rms(const Buffer& buffer) {
    if (buffer.empty()) return 0.0f;
    // Summing in double keeps small squares from being lost against a large running total in long
    // buffers.
    double sum = 0.0;
    for (float x : buffer) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

void NormalizePeak(Buffer& buffer, float peak) {
    float current = Peak(buffer);
    // Returning here for a silent or empty buffer avoids a division by zero.
    if (current <= 0.0f) return;
    float gain = peak / current;
    for (float& x : buffer) x *= gain;
}

void MixInto(Buffer& dst, const Buffer& src, std::ptrdiff_t offset, float gain) {
    std::ptrdiff_t size = static_cast<std::ptrdiff_t>(dst.size());
    // begin and end are positions in src. An offset of -3 starts at src[3], which lands on dst[0];
    // with 10 samples in dst, 8 in src and offset 5, end is 5 and the last three are dropped.
    std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, -offset);
    std::ptrdiff_t end = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(src.size()), size - offset);
    if (end <= begin) return;
    float* __restrict out = dst.data() + (begin + offset);  // distinct buffers: lets the loop vectorise
    const float* __restrict in = src.data() + begin;
    for (std::ptrdiff_t i = 0; i < end - begin; ++i) out[i] += gain * in[i];
}

void MixIntoLooped(Buffer& dst, const Buffer& src, size_t offset, float gain) {
    size_t size = dst.size();
    if (size == 0) return;
    size_t position = offset % size;
    for (size_t i = 0; i < src.size();) {
        // Copies in straight runs so the inner loop needs no wrap test. With a loop of 10, offset
        // 7 and 15 source samples the runs are 3, 10 and 2; a source longer than the loop adds
        // onto itself.
        size_t run = std::min(src.size() - i, size - position);
        float* __restrict out = dst.data() + position;  // distinct buffers: lets the loop vectorise
        const float* __restrict in = src.data() + i;
        for (size_t k = 0; k < run; ++k) out[k] += gain * in[k];
        i += run;
        position = 0;
    }
}

void FadeEdges(Buffer& buffer, size_t fadeIn, size_t fadeOut) {
    size_t n = buffer.size();
    fadeIn = std::min(fadeIn, n);
    fadeOut = std::min(fadeOut, n);
    // A fade of 4 multiplies by 0, 0.25, 0.5 and 0.75. A length of 0 leaves that edge untouched,
    // and where the two fades overlap their gains multiply.
    for (size_t i = 0; i < fadeIn; ++i) buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

size_t QuietestZeroCrossing(const Buffer& loop, size_t window) {
    size_t n = loop.size();
    if (n < 2) return 0;
    window = std::clamp<size_t>(window, 1, n);
    // Prefix sums of energy over the loop laid out twice, so windows may cross the wrap.
    std::vector<double> energy(2 * n + 1, 0.0);
    for (size_t i = 0; i < 2 * n; ++i) energy[i + 1] = energy[i] + static_cast<double>(loop[i % n]) * loop[i % n];
    size_t best = 0;
    double bestEnergy = -1.0;
    for (size_t i = 0; i < n; ++i) {
        // The sample before index 0 is the last one, so a crossing at the loop's seam counts too.
        float before = loop[(i + n - 1) % n];
        if (!(before < 0.0f && loop[i] >= 0.0f)) continue;
        size_t start = (i + n - window / 2) % n;  // start + window stays within the doubled layout
        // The difference of two prefix sums gives the window's energy without another loop. With n
        // = 100, i = 2 and window = 10, start is 97 and the sum covers samples 97 to 99 and 0 to
        // 6.
        double e = energy[start + window] - energy[start];
        // A negative bestEnergy means no crossing has been found yet. Ties keep the earliest, and
        // a loop with no upward crossing returns 0.
        if (bestEnergy < 0.0 || e < bestEnergy) {
            bestEnergy = e;
            best = i;
        }
    }
    return best;
}

// ---- Instruments -------------------------------------------------------------------------------

Patch Patch::Bass() {
    // The square runs an octave below the saw. The cutoff opens at 380 + 1400 = 1780 Hz and
    // settles towards 380.
    return {.wave = Wave::Saw, .wave2 = Wave::Square, .osc2Mix = 0.5f, .octave2 = -1.0f,
            .amp = {0.003f, 0.2f, 0.6f, 0.06f, false}, .cutoff = 380.0f, .filterEnv = 1400.0f,
            .filterDecay = 0.1f, .resonance = 1.2f};
}

Patch Patch::Lead() {
    return {.wave = Wave::Saw, .wave2 = Wave::Square, .osc2Mix = 0.6f, .detuneCents = 7.0f,
            .amp = {0.01f, 0.2f, 0.75f, 0.15f, true}, .cutoff = 2600.0f, .filterEnv = 2200.0f,
            .filterDecay = 0.25f, .vibratoCents = 18.0f};
}

Patch Patch::Pad() {
    // The release makes a note ring 1.2 s past its gate, so in a loop the last notes overlap the
    // start.
    return {.wave = Wave::Saw, .wave2 = Wave::Saw, .osc2Mix = 1.0f, .detuneCents = 12.0f,
            .amp = {0.8f, 0.6f, 0.8f, 1.2f, true}, .cutoff = 1600.0f, .resonance = 0.6f};
}

Patch Patch::Pluck() {
    // With a sustain of 0 the note dies after about 0.35 s however long the key is held.
    return {.wave = Wave::Square, .wave2 = Wave::Triangle, .osc2Mix = 0.7f, .octave2 = 1.0f,
            .amp = {0.002f, 0.35f, 0.0f, 0.2f, true}, .cutoff = 1800.0f, .filterEnv = 3500.0f,
            .filterDecay = 0.07f};
}

Patch Patch::Kick() {
    return {.voice = Voice::Kick, .pitchDrop = 24.0f, .pitchDropTime = 0.03f, .decay = 0.12f, .tone = 0.5f};
}

Patch Patch::Snare() { return {.voice = Voice::Snare, .decay = 0.09f, .tone = 0.5f}; }

Patch Patch::HiHat() { return {.voice = Voice::HiHat, .decay = 0.03f, .tone = 0.6f}; }

namespace {

// Drum hits ring on exponentially; cut them after several time constants and fade the last part
// so the cut is inaudible, and ramp the first millisecond so a hit never starts with a step.
Buffer DrumBuffer(float decay, float sampleRate) {
    // Five time constants bring the level down to about 0.7 percent. A decay of 0.12 s gives 0.605
    // s, or 13340 samples at 22050 Hz.
    return Buffer(std::max<size_t>(2, SecondsToSamples(decay * 5.0f + 0.005f, sampleRate)), 0.0f);
}

void FinishDrum(Buffer& out, float sampleRate) {
    FadeEdges(out, SecondsToSamples(0.001f, sampleRate), out.size() / 6);
}

Buffer RenderKick(const Patch& p, float pitch, float sr, uint32_t seed) {
    Buffer out = DrumBuffer(p.decay, sr);
    Oscillator body(Wave::Sine);
    Oscillator click(Wave::Noise, seed);
    Biquad clickFilter(Biquad::Mode::HighPass, 1500.0f, 0.7f, sr);
    float endHz = MidiToHz(pitch);
    // Extra frequency as a multiple of the final pitch. A drop of 24 semitones gives 3, so the
    // sweep starts at four times endHz and falls to endHz.
    float dropRatio = std::exp2(p.pitchDrop / 12.0f) - 1.0f;
    ExpEnvelope bend(p.pitchDropTime, sr), level(p.decay, sr), clickLevel(0.003f, sr);
    for (float& x : out) {
        float f = endHz * (1.0f + dropRatio * bend.Next());
        // The level is applied after the clipping, so the saturation stays the same while the hit
        // fades.
        float s = SoftClip(1.4f * body.Next(f, sr)) * level.Next();
        // Passing the sample rate as the frequency makes the noise oscillator draw a new value on
        // every sample.
        x = s + p.tone * 0.6f * clickFilter.Process(click.Next(sr, sr)) * clickLevel.Next();
    }
    FinishDrum(out, sr);
    return out;
}

Buffer RenderSnare(const Patch& p, float pitch, float sr, uint32_t seed) {
    Buffer out = DrumBuffer(p.decay, sr);
    Oscillator body(Wave::Triangle);
    Oscillator noise(Wave::Noise, seed);
    Biquad noiseFilter(Biquad::Mode::HighPass, 700.0f + 2800.0f * p.tone, 0.8f, sr);
    float bodyHz = MidiToHz(pitch);
    ExpEnvelope bodyLevel(p.decay * 0.45f, sr), noiseLevel(p.decay, sr), bend(0.02f, sr);
    for (float& x : out) {
        float tone = body.Next(bodyHz * (1.0f + 0.5f * bend.Next()), sr) * bodyLevel.Next();
        float hiss = noiseFilter.Process(noise.Next(sr, sr)) * noiseLevel.Next();
        // Tone shifts the balance: 0 gives full body with half the hiss, 1 gives half the body
        // with full hiss.
        x = (1.0f - 0.5f * p.tone) * tone + (0.5f + 0.5f * p.tone) * hiss;
    }
    FinishDrum(out, sr);
    return out;
}

// Six detuned square waves at inharmonic ratios (the classic drum-machine cymbal) blended with noise.
Buffer RenderHiHat(const Patch& p, float pitch, float sr, uint32_t seed) {
    static constexpr float kRatios[6] = {1.0f, 1.5f, 2.08f, 2.715f, 3.395f, 4.105f};
    Buffer out = DrumBuffer(p.decay, sr);
    std::vector<Oscillator> metal;
    for (int i = 0; i < 6; ++i) metal.emplace_back(Wave::Square, seed + i, 0.13f * i);
    Oscillator noise(Wave::Noise, seed + 7);
    // The cap keeps the cutoff below half the sample rate when that is low: at 16000 Hz it becomes
    // 6400.
    Biquad highPass(Biquad::Mode::HighPass, std::min(7000.0f, 0.4f * sr), 0.9f, sr);
    float baseHz = MidiToHz(pitch);
    ExpEnvelope level(p.decay, sr);
    for (float& x : out) {
        float m = 0.0f;
        for (int i = 0; i < 6; ++i) m += metal[i].Next(baseHz * kRatios[i], sr);
        float s = (1.0f - p.tone) * m / 6.0f + p.tone * noise.Next(sr, sr);
        x = highPass.Process(s) * level.Next();
    }
    FinishDrum(out, sr);
    return out;
}

// Holds one note's phases and filter memory from block to block; starting afresh in each block
// would click.
struct ToneState {
    Oscillator first, second, sub, noise;
    Biquad filter;
};

// Frequency multiplier at time t from the opening pitch drop and the delayed vibrato.
float PitchFactor(const Patch& p, float t) {
    float semitones = p.pitchDrop > 0.0f ? p.pitchDrop * ExpDecay(t, p.pitchDropTime) : 0.0f;
    if (p.vibratoCents > 0.0f && t > p.vibratoDelay) {
        float fadeIn = std::min(1.0f, (t - p.vibratoDelay) / 0.3f);
        // The sine is timed from the end of the delay, so the vibrato begins at zero and the pitch
        // does not jump.
        semitones += fadeIn * p.vibratoCents / 100.0f * std::sin(kTwoPi * p.vibratoRate * (t - p.vibratoDelay));
    }
    return semitones != 0.0f ? std::exp2(semitones / 12.0f) : 1.0f;
}

// Pitch, filter and envelope move at control rate: evaluated once per block of samples (the
// envelope ramped linearly across it), which is inaudible and several times cheaper than doing it
// per sample. Long pad notes are most of the music's cost.
constexpr size_t kControlBlock = 16;

void RenderToneBlock(const Patch& p, ToneState& state, float* out, size_t count, float dt, float ratio2,
                     float levelFrom, float levelTo) {
    // Work on a local copy: `out` could alias the state's floats as far as the compiler knows,
    // which would force every oscillator phase and filter state through memory on each sample.
    ToneState v = state;
    // Brings a full-scale sample back to 1 after saturation. With a drive of 1, SoftClip(2) is
    // about 0.984, so the factor is about 1.016.
    const float driveNorm = p.drive > 0.0f ? 1.0f / SoftClip(1.0f + p.drive) : 1.0f;
    // Divides by the full block size even when count is smaller, because levelTo is the level a
    // whole block ahead.
    const float levelStep = (levelTo - levelFrom) / static_cast<float>(kControlBlock);
    float level = levelFrom;
    for (size_t k = 0; k < count; ++k, level += levelStep) {
        float s = v.first.Advance(dt);
        if (p.osc2Mix > 0.0f) s += p.osc2Mix * v.second.Advance(dt * ratio2);
        if (p.subMix > 0.0f) s += p.subMix * v.sub.Advance(0.5f * dt);
        if (p.noiseMix > 0.0f) s += p.noiseMix * v.noise.Advance(1.0f);
        s = v.filter.Process(s);
        if (p.drive > 0.0f) s = SoftClip(s * (1.0f + p.drive)) * driveNorm;
        out[k] = s * level;
    }
    // Without this copy back, the next block would repeat the same phases and filter state.
    state = v;
}

Buffer RenderTone(const Patch& p, float pitch, float gate, float sr, uint32_t seed) {
    Buffer out(SecondsToSamples(p.amp.Duration(gate), sr) + 1, 0.0f);
    ToneState v{Oscillator(p.wave, seed), Oscillator(p.wave2, seed + 1, 0.37f), Oscillator(Wave::Sine),
                Oscillator(Wave::Noise, seed + 2), Biquad(Biquad::Mode::LowPass, p.cutoff, p.resonance, sr)};
    v.first.SetPulseWidth(p.pulseWidth);
    v.second.SetPulseWidth(p.pulseWidth);
    const float baseDt = MidiToHz(pitch) / sr;
    // Cents and octaves add up in the exponent: 12 cents gives a ratio of about 1.007, and an
    // octave of -1 without detune gives 0.5.
    const float ratio2 = std::exp2(p.detuneCents / 1200.0f + p.octave2);
    for (size_t i = 0; i < out.size(); i += kControlBlock) {
        float t = static_cast<float>(i) / sr;
        if (p.filterEnv != 0.0f) v.filter.Set(p.cutoff + p.filterEnv * ExpDecay(t, p.filterDecay), p.resonance, sr);
        // This is the time at which the next block starts, so neighbouring ramps meet without a
        // step.
        float levelTo = p.amp.At(static_cast<float>(i + kControlBlock) / sr, gate);
        size_t count = std::min(kControlBlock, out.size() - i);
        RenderToneBlock(p, v, out.data() + i, count, baseDt * PitchFactor(p, t), ratio2, p.amp.At(t, gate), levelTo);
    }
    out.back() = 0.0f;  // the release ends exactly here; the ramp must not leave a step
    return out;
}

}  // namespace

Buffer RenderNote(const Patch& patch, float pitch, float gateSeconds, float sampleRate, uint32_t seed) {
    // Drum voices ignore the gate, and their length comes from the patch's decay. A tone with a
    // gate of 0 and a nonzero attack is silent, since its level is frozen at 0.
    DenormalGuard guard;
    if (!(sampleRate > 0.0f)) return {};
    switch (patch.voice) {
        case Voice::Kick: return RenderKick(patch, pitch, sampleRate, seed);
        case Voice::Snare: return RenderSnare(patch, pitch, sampleRate, seed);
        case Voice::HiHat: return RenderHiHat(patch, pitch, sampleRate, seed);
        case Voice::Tone: break;
    }
    return RenderTone(patch, pitch, std::max(gateSeconds, 0.0f), sampleRate, seed);
}

// ---- Sequencer ---------------------------------------------------------------------------------

Sequencer::Sequencer(float bpm, int stepsPerBeat, int steps, float sampleRate)
    : bpm(bpm > 0.0f ? bpm : 120.0f),
      stepsPerBeat(std::max(stepsPerBeat, 1)),
      steps(std::max(steps, 1)),
      sampleRate(sampleRate > 0.0f ? sampleRate : 22050.0f) {}

Track& Sequencer::AddTrack(const Patch& patch, float gain) {
    // Growing a deque at its end does not move existing elements, so references returned earlier
    // still hold.
    Track& track = tracks.emplace_back();
    track.patch = patch;
    track.gain = gain;
    return track;
}

// At 120 bpm with 4 steps per beat a step lasts 0.125 s.
float Sequencer::StepSeconds() const { return 60.0f / (bpm * static_cast<float>(stepsPerBeat)); }

size_t Sequencer::LoopSamples() const {
    // Rounds the whole length once, as rounding single steps would add up to a drift. Sixteen
    // steps of 0.125 s at 22050 Hz make 44100 samples.
    return static_cast<size_t>(std::llround(static_cast<double>(steps) * StepSeconds() * sampleRate));
}

size_t Sequencer::StepToSample(float step) const {
    double loop = static_cast<double>(LoopSamples());
    // Steps outside the loop wrap round: in a 16-step loop, 17 lands on step 1. fmod keeps the
    // sign, so step -1 needs the addition below to land on step 15.
    double position = std::fmod(static_cast<double>(step) * StepSeconds() * sampleRate, loop);
    if (position < 0.0) position += loop;
    // The last modulo catches a position that rounds up to the loop length, which would be one
    // past the end.
    return static_cast<size_t>(std::llround(position)) % LoopSamples();
}

void Sequencer::AddNotes(Buffer& buffer, const Track& track, size_t trackIndex) const {
    // Velocity only scales a rendered note, so notes of equal pitch and length share one render.
    std::map<std::pair<float, size_t>, Buffer> rendered;
    for (const Note& note : track.notes) {
        size_t gateSamples = SecondsToSamples(note.lengthSteps * StepSeconds(), sampleRate);
        // The length is keyed in whole samples, so lengths that round to the same count share a
        // render.
        auto key = std::make_pair(note.pitch, gateSamples);
        auto found = rendered.find(key);
        if (found == rendered.end()) {
            // The seed depends on the track's index, so changing the order of tracks can change
            // their noise.
            uint32_t seed = static_cast<uint32_t>(trackIndex * 7919u + gateSamples * 31u) +
                            static_cast<uint32_t>(std::lround(note.pitch * 100.0f));
            float gate = static_cast<float>(gateSamples) / sampleRate;
            found = rendered.emplace(key, RenderNote(track.patch, note.pitch, gate, sampleRate, seed)).first;
        }
        MixIntoLooped(buffer, found->second, StepToSample(note.step), track.gain * note.velocity);
    }
}

// Gain dips at each beat with a 5 ms fall (a sudden drop would click) and recovers over the beat.
void Sequencer::ApplyPump(Buffer& buffer, float depth) const {
    const double samplesPerBeat = static_cast<double>(StepSeconds()) * stepsPerBeat * sampleRate;
    // A beat may be a fractional number of samples. The extra entry covers the last partial one,
    // since intoBeat can truncate to the whole part of samplesPerBeat.
    std::vector<float> curve(static_cast<size_t>(samplesPerBeat) + 1);
    for (size_t i = 0; i < curve.size(); ++i) {
        float t = static_cast<float>(i) / sampleRate;
        float duck = t < 0.005f ? t / 0.005f : ExpDecay(t - 0.005f, 0.12f);
        // With a depth of 0.6 the gain falls from 1 to 0.4 in 5 ms and is back at about 0.78 after
        // another 0.12 s.
        curve[i] = 1.0f - depth * duck;
    }
    double intoBeat = 0.0;
    for (float& x : buffer) {
        x *= curve[static_cast<size_t>(intoBeat)];
        // Keeps the fraction instead of resetting to 0. At 130 bpm and 22050 Hz a beat is about
        // 10176.9 samples, and dropping the remainder would pull the dips off the beat.
        if ((intoBeat += 1.0) >= samplesPerBeat) intoBeat -= samplesPerBeat;
    }
}

Buffer Sequencer::RenderLoop() const {
    DenormalGuard guard;
    Buffer mix(LoopSamples(), 0.0f);
    Buffer own;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& track = tracks[i];
        bool echoed = track.echoMix > 0.0f && track.echoSteps > 0.0f;
        if (!echoed && track.pumpDepth <= 0.0f) {
            AddNotes(mix, track, i);  // nothing to apply to this track alone: straight into the mix
            continue;
        }
        // Clears what the previous track left, as the buffer is reused.
        own.assign(mix.size(), 0.0f);
        AddNotes(own, track, i);
        if (echoed) {
            float delay = track.echoSteps * StepSeconds();
            Echo echo(delay, track.echoFeedback, track.echoMix, sampleRate, track.echoDamping);
            ProcessLooped(own, echo, EchoMemorySamples(delay, track.echoFeedback, sampleRate));
        }
        // The pump follows the echo so that the repeats duck as well. A depth above 1 would make
        // the gain negative and flip the signal.
        if (track.pumpDepth > 0.0f) ApplyPump(own, std::min(track.pumpDepth, 1.0f));
        MixInto(mix, own, 0);
    }
    return mix;
}

}  // namespace af::synth
