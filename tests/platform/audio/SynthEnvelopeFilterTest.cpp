// Envelopes, sweeps, filters and the echo.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"

namespace af::synth {
namespace {

// Pins down the parts of the synth that change over time: envelope levels, pitch glides, filter
// gain and echo repeats. Values with a closed form are compared with hand-worked numbers, while
// filters are driven with a sine or with noise and judged by the loudness that comes out. Filters
// and echoes remember earlier samples, so a measurement starts from a freshly built one.
constexpr float kRate = 44100.0f;

struct AdsrCase {
    const char* what;
    float t;
    // How long the note is held, in seconds. A t beyond it falls in the release.
    float gate;
    float level;
};

TEST(SynthAdsr, LevelAtEachStageOfANote) {
    // Attack 0.1 s, decay 0.2 s to a level of 0.5, release 0.4 s. At t = 0.2 the decay is half
    // done, 1 - 0.5 / 2 = 0.75; at t = 1.2 a note held for 1 s is half way through its release,
    // 0.5 / 2 = 0.25.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f, false};
    const AdsrCase cases[] = {
        {"before the note", -0.01f, 1.0f, 0.0f},
        {"half way up the attack", 0.05f, 1.0f, 0.5f},
        {"top of the attack", 0.1f, 1.0f, 1.0f},
        {"half way down the decay", 0.2f, 1.0f, 0.75f},
        {"sustain", 0.8f, 1.0f, 0.5f},
        {"half way through the release", 1.2f, 1.0f, 0.25f},
        {"after the release", 1.41f, 1.0f, 0.0f},
        {"released during the attack, from where it got", 0.05f, 0.05f, 0.5f},
        {"then half way through that release", 0.25f, 0.05f, 0.25f},
        {"a note of no length is silent", 0.01f, 0.0f, 0.0f},
    };
    for (const AdsrCase& c : cases) EXPECT_NEAR(env.At(c.t, c.gate), c.level, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(env.Duration(1.0f), 1.4f);
}

TEST(SynthAdsr, CurvedSegmentsBowBelowStraightOnesWithTheSameEnds) {
    const Adsr straight{0.1f, 0.2f, 0.5f, 0.4f, false};
    Adsr curved = straight;
    curved.curved = true;
    EXPECT_LT(curved.At(0.2f, 1.0f), straight.At(0.2f, 1.0f));
    EXPECT_LT(curved.At(1.2f, 1.0f), straight.At(1.2f, 1.0f));
    // These times are the ends of the attack, decay and release plus a point in the sustain, where
    // the shape of a segment no longer matters.
    for (float t : {0.1f, 0.3f, 0.8f, 1.4f}) EXPECT_NEAR(curved.At(t, 1.0f), straight.At(t, 1.0f), 1e-4f) << t;
}

TEST(SynthExpEnvelope, StepsFollowTheExponential) {
    // The envelope advances one sample per call, so a full second compares its accumulated
    // rounding with the direct formula.
    ExpEnvelope env(0.05f, kRate);
    for (int i = 0; i < 44100; ++i) {
        float expected = ExpDecay(static_cast<float>(i) / kRate, 0.05f);
        ASSERT_NEAR(env.Next(), expected, 1e-4f) << i;
    }
    ExpEnvelope instant(0.0f, kRate);
    EXPECT_EQ(instant.Next(), 1.0f);
    EXPECT_EQ(instant.Next(), 0.0f);
}

TEST(SynthSweep, GlidesThenHolds) {
    // The exponential glide meets at sqrt(100 * 400) = 200, the linear one at (100 + 400) / 2 =
    // 250. A start of 0 has no ratio to glide by, so the linear middle of 0 and 400 is expected.
    EXPECT_NEAR((Sweep{100.0f, 400.0f, 1.0f, true}.At(0.5f)), 200.0f, 0.01f);   // geometric middle
    EXPECT_NEAR((Sweep{100.0f, 400.0f, 1.0f, false}.At(0.5f)), 250.0f, 0.01f);  // arithmetic middle
    EXPECT_NEAR((Sweep{0.0f, 400.0f, 1.0f, true}.At(0.5f)), 200.0f, 0.01f);     // cannot be exponential
    EXPECT_EQ((Sweep{100.0f, 400.0f, 1.0f}.At(3.0f)), 400.0f);
    // A glide of no length is already at its end, even at time 0.
    EXPECT_EQ((Sweep{100.0f, 400.0f, 0.0f}.At(0.0f)), 400.0f);
}

// Steady-state gain of a filter for a sine of the given frequency.
template <class Filter>
float GainAt(Filter filter, float hz) {
    Oscillator sine(Wave::Sine);
    Buffer settled;
    for (int i = 0; i < 22050; ++i) {
        float y = filter.Process(sine.Next(hz, kRate));
        // The first half is thrown away so the filter's start-up transient does not colour the
        // measurement.
        if (i >= 11025) settled.push_back(y);
    }
    // A full-scale sine has an RMS of sqrt(0.5), so dividing by it makes an unchanged sine read as
    // 1.
    return Rms(settled) / std::sqrt(0.5f);
}

struct ResponseCase {
    Biquad::Mode mode;
    float hz;
    float low;
    float high;
};

TEST(SynthBiquad, ResponseFollowsTheMode) {
    // The filters are tuned to 1000 Hz with a Q of 0.7071, so the low pass should pass about 0.707
    // at that frequency. Second-order slopes explain the tight limits further out: a decade below,
    // the high pass lets through about 0.01.
    const ResponseCase cases[] = {
        {Biquad::Mode::LowPass, 100.0f, 0.97f, 1.03f},  {Biquad::Mode::LowPass, 1000.0f, 0.68f, 0.73f},
        {Biquad::Mode::LowPass, 8000.0f, 0.0f, 0.03f},  {Biquad::Mode::HighPass, 100.0f, 0.0f, 0.02f},
        {Biquad::Mode::HighPass, 8000.0f, 0.97f, 1.03f}, {Biquad::Mode::BandPass, 1000.0f, 0.97f, 1.03f},
        {Biquad::Mode::BandPass, 50.0f, 0.0f, 0.1f},    {Biquad::Mode::BandPass, 16000.0f, 0.0f, 0.1f},
    };
    for (const ResponseCase& c : cases) {
        float gain = GainAt(Biquad(c.mode, 1000.0f, 0.7071f, kRate), c.hz);
        EXPECT_GE(gain, c.low) << static_cast<int>(c.mode) << " at " << c.hz;
        EXPECT_LE(gain, c.high) << static_cast<int>(c.mode) << " at " << c.hz;
    }
}

TEST(SynthBiquad, OutOfRangeSettingsStayStable) {
    // Above Nyquist, near zero and with a silly Q the filter is clamped, never blows up.
    for (auto [hz, q] : {std::pair{60000.0f, 0.7f}, std::pair{0.0f, 0.7f}, std::pair{1000.0f, 0.0f}}) {
        Biquad filter(Biquad::Mode::LowPass, hz, q, kRate);
        Oscillator noise(Wave::Noise, 5);
        float peak = 0.0f;
        for (int i = 0; i < 44100; ++i) peak = std::max(peak, std::fabs(filter.Process(noise.Next(kRate, kRate))));
        EXPECT_TRUE(std::isfinite(peak));
        EXPECT_LT(peak, 10.0f) << hz << " " << q;
    }
}

TEST(SynthOnePole, LowAndHighPassAreComplementary) {
    OnePole low(OnePole::Mode::LowPass, 500.0f, kRate), high(OnePole::Mode::HighPass, 500.0f, kRate);
    Oscillator noise(Wave::Noise, 9);
    for (int i = 0; i < 1000; ++i) {
        float x = noise.Next(kRate, kRate);
        ASSERT_NEAR(low.Process(x) + high.Process(x), x, 1e-5f);
    }
    EXPECT_GT(GainAt(OnePole(OnePole::Mode::LowPass, 500.0f, kRate), 50.0f), 0.98f);
    // Ten times the cutoff leaves about a tenth of the signal, since one pole falls off in
    // proportion to frequency.
    EXPECT_LT(GainAt(OnePole(OnePole::Mode::LowPass, 500.0f, kRate), 5000.0f), 0.12f);
    EXPECT_LT(GainAt(OnePole(OnePole::Mode::HighPass, 500.0f, kRate), 50.0f), 0.12f);
}

TEST(SynthEcho, RepeatsAtTheDelayScaledByFeedback) {
    const size_t delay = 100;
    Echo echo(static_cast<float>(delay) / kRate, 0.5f, 0.8f, kRate);
    Buffer out(450, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) out[i] = echo.Process(i == 0 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[delay], 0.8f);
    // The mix sets the first repeat and the feedback scales the later ones: 0.8, then 0.8 * 0.5 =
    // 0.4, and 0.8 * 0.5^3 = 0.1 at the fourth.
    EXPECT_FLOAT_EQ(out[2 * delay], 0.4f);
    EXPECT_FLOAT_EQ(out[4 * delay], 0.1f);
    EXPECT_EQ(out[delay + 1], 0.0f);
}

TEST(SynthEcho, RunawayFeedbackIsCappedSoRepeatsDie) {
    // A delay of 1 ms is about 44 samples, so five seconds hold some 5000 repeats. A feedback of 5
    // used as given would grow at each of them; the cap has to be below 1.
    Echo echo(0.001f, 5.0f, 1.0f, kRate);
    float last = 0.0f;
    for (int i = 0; i < 44100 * 5; ++i) last = echo.Process(i == 0 ? 1.0f : 0.0f);
    EXPECT_LT(std::fabs(last), 1e-6f);
}

TEST(SynthEcho, DampingDullsTheRepeats) {
    auto repeatBrightness = [](float damping) {
        Echo echo(0.01f, 0.6f, 1.0f, kRate, damping);
        Oscillator noise(Wave::Noise, 4);
        Buffer tail;
        for (int i = 0; i < 4410; ++i) {
            // The noise lasts 441 samples, exactly one 0.01 s delay, so the tail collected
            // afterwards holds repeats and none of the direct sound.
            float y = echo.Process(i < 441 ? noise.Next(kRate, kRate) : 0.0f);
            if (i >= 441) tail.push_back(y);
        }
        Buffer diff;
        for (size_t i = 1; i < tail.size(); ++i) diff.push_back(tail[i] - tail[i - 1]);
        // High frequencies make neighbouring samples differ more. Dividing by the tail's own RMS
        // cancels its loudness, so damping is not mistaken for a quieter echo.
        return Rms(diff) / Rms(tail);
    };
    EXPECT_LT(repeatBrightness(1500.0f), 0.5f * repeatBrightness(0.0f));
}

}  // namespace
}  // namespace af::synth
