// Oscillators and the seeded noise generator.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"

namespace af::synth {
namespace {

// Judges oscillators by what they put out over a known stretch: crossings, loudness, range and how
// often the value changes. One second of output makes a count of cycles equal to the frequency in
// hertz. Noise draws a new value once per cycle, so the tests that want a new value at each sample
// ask for the sample rate as the frequency.
constexpr float kRate = 44100.0f;

// Takes the oscillator by value, so the run advances a copy and the caller's phase and noise state
// stay as they were.
Buffer Generate(Oscillator osc, float hz, size_t count) {
    Buffer out(count);
    for (float& x : out) x = osc.Next(hz, kRate);
    return out;
}

int UpwardCrossings(const Buffer& b) {
    int count = 0;
    // A crossing needs a negative sample followed by one at or above zero. A wave that starts
    // above zero gets no count for its first cycle's start, hence the tolerance of one in the
    // callers.
    for (size_t i = 1; i < b.size(); ++i) count += b[i - 1] < 0.0f && b[i] >= 0.0f;
    return count;
}

struct WaveCase {
    Wave wave;
    float rms;  // of the ideal waveform
};

TEST(SynthOscillator, PeriodicWavesHaveTheirFrequencyShapeAndRange) {
    // For a peak of 1 the ideal values are 1 / sqrt(2) for the sine, 1 for the square, and 1 /
    // sqrt(3) for the saw and triangle.
    const WaveCase cases[] = {{Wave::Sine, 0.7071f}, {Wave::Square, 1.0f}, {Wave::Saw, 0.5774f}, {Wave::Triangle, 0.5774f}};
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        Buffer b = Generate(Oscillator(c.wave, 1, 0.1f), 441.0f, static_cast<size_t>(kRate));
        EXPECT_NEAR(UpwardCrossings(b), 441, 1);
        EXPECT_NEAR(Rms(b), c.rms, 0.03f);
        EXPECT_LE(Peak(b), 1.05f);
    }
}

TEST(SynthOscillator, PolynomialSineMatchesTheLibrarySine) {
    float worst = 0.0f;
    for (int i = -20000; i <= 20000; ++i) {
        // Phase is counted in cycles, so this covers -2.6 to 2.6.
        float phase = static_cast<float>(i) * 0.00013f;  // negative, fractional and past one cycle
        worst = std::max(worst, std::fabs(SinCycle(phase) - std::sin(kTwoPi * phase)));
    }
    EXPECT_LT(worst, 2e-5f);
}

TEST(SynthOscillator, BandLimitedSawHasNoFullHeightStep) {
    // A naive saw drops by 2 at every wrap, which aliases; the corrected one spreads the drop.
    Buffer b = Generate(Oscillator(Wave::Saw), 5000.0f, 2000);
    float largestStep = 0.0f;
    for (size_t i = 1; i < b.size(); ++i) largestStep = std::max(largestStep, std::fabs(b[i] - b[i - 1]));
    // At 5000 Hz the saw climbs 2 * 5000 / 44100, about 0.23, per sample. An uncorrected wrap
    // would still step by about 1.77, well over the limit.
    EXPECT_LT(largestStep, 1.5f);
}

TEST(SynthOscillator, PulseWidthSetsTheDutyCycleWithinLimits) {
    // A width of 3 makes no sense as a share of the cycle and is held at 0.95, so the wave keeps a
    // low part.
    for (auto [width, duty] : {std::pair{0.25f, 0.25f}, std::pair{0.5f, 0.5f}, std::pair{3.0f, 0.95f}}) {
        Oscillator osc(Wave::Square);
        osc.SetPulseWidth(width);
        Buffer b = Generate(osc, 100.0f, static_cast<size_t>(kRate));
        float high = 0.0f;
        for (float x : b) high += x > 0.0f;
        EXPECT_NEAR(high / static_cast<float>(b.size()), duty, 0.01f) << "width " << width;
    }
}

TEST(SynthNoise, SeedDecidesTheSequence) {
    Buffer a = Generate(Oscillator(Wave::Noise, 7), kRate, 4096);
    Buffer again = Generate(Oscillator(Wave::Noise, 7), kRate, 4096);
    Buffer other = Generate(Oscillator(Wave::Noise, 8), kRate, 4096);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
}

TEST(SynthNoise, WhiteNoiseIsCentredAndSpread) {
    Buffer b = Generate(Oscillator(Wave::Noise, 3), kRate, 100000);
    double sum = 0.0;
    for (float x : b) {
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    EXPECT_NEAR(sum / static_cast<double>(b.size()), 0.0, 0.01);
    EXPECT_NEAR(Rms(b), std::sqrt(1.0f / 3.0f), 0.01f);  // uniform on -1..1
    int changes = 0;
    for (size_t i = 1; i < b.size(); ++i) changes += b[i] != b[i - 1];
    EXPECT_GT(changes, 99000);
}

TEST(SynthNoise, LowFrequencyHoldsEachValueForACycle) {
    Buffer b = Generate(Oscillator(Wave::Noise, 3), 441.0f, static_cast<size_t>(kRate));
    int changes = 0;
    for (size_t i = 1; i < b.size(); ++i) changes += b[i] != b[i - 1];
    // A cycle at 441 Hz is 100 samples, so one second holds about 441 different values in a row.
    EXPECT_NEAR(changes, 441, 2);
}

TEST(SynthRng, UnitValuesStayInRange) {
    Rng rng(99);
    double sum = 0.0;
    for (int i = 0; i < 100000; ++i) {
        float u = rng.NextUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        sum += u;
    }
    EXPECT_NEAR(sum / 100000.0, 0.5, 0.01);
}

}  // namespace
}  // namespace af::synth
