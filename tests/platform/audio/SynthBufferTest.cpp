// Buffer helpers and the tools that keep loops seamless.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/audio/Synth.h"

namespace af::synth {
namespace {

// Checks the buffer helpers on inputs small enough to work out by hand, then the looping tools
// against slower references. The mixing tests feed in a ramp 1, 2, 3 and so on, so an output value
// shows which source samples landed there. The loop tests give the two sides of a comparison
// separate echoes with equal settings, because an echo carries its delay line from one sample to
// the next.
Buffer Ramp(size_t n) {
    Buffer b(n);
    std::iota(b.begin(), b.end(), 1.0f);
    return b;
}

TEST(SynthBuffer, MixIntoAddsWhatFitsAndDropsTheRest) {
    struct Case { std::ptrdiff_t offset; Buffer expected; };
    // The ramp 1, 2, 3 doubles to 2, 4, 6 and lands on ones. At offset -2 the first two samples
    // fall before the buffer, leaving 6 + 1 = 7 at index 0; at offset 3 the last one falls past
    // the end.
    const Case cases[] = {
        {0, {3, 5, 7, 1, 1}},
        {3, {1, 1, 1, 3, 5}},
        {-2, {7, 1, 1, 1, 1}},
        {5, {1, 1, 1, 1, 1}},
        {-9, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Buffer dst(5, 1.0f);
        MixInto(dst, Ramp(3), c.offset, 2.0f);
        EXPECT_EQ(dst, c.expected) << "offset " << c.offset;
    }
}

TEST(SynthBuffer, MixIntoLoopedWrapsAsOftenAsNeeded) {
    Buffer dst(4, 0.0f);
    MixIntoLooped(dst, Ramp(3), 3);
    // Samples 1, 2, 3 go to indices 3, 0 and 1, so index 2 stays untouched.
    EXPECT_EQ(dst, (Buffer{2, 3, 0, 1}));
    Buffer lap(3, 0.0f);
    MixIntoLooped(lap, Ramp(7), 7);  // longer than two laps, offset past the end
    EXPECT_EQ(lap, (Buffer{3 + 6, 1 + 4 + 7, 2 + 5}));
    // An empty destination has no length to wrap by and must simply stay empty.
    Buffer empty;
    MixIntoLooped(empty, Ramp(3), 1);
    EXPECT_TRUE(empty.empty());
}

TEST(SynthBuffer, FadeEdgesZeroesBothEndsAndRampsBetween) {
    Buffer b(100, 1.0f);
    FadeEdges(b, 10, 20);
    EXPECT_EQ(b.front(), 0.0f);
    EXPECT_EQ(b.back(), 0.0f);
    // Five samples into a fade of 10 gives 5 / 10. Index 89 is 10 samples before the last one, so
    // the fade of 20 gives 10 / 20.
    EXPECT_FLOAT_EQ(b[5], 0.5f);
    EXPECT_FLOAT_EQ(b[89], 0.5f);
    EXPECT_EQ(b[50], 1.0f);
    for (size_t i = 1; i < 10; ++i) EXPECT_GT(b[i], b[i - 1]);
    Buffer tiny(3, 1.0f);
    FadeEdges(tiny, 50, 50);  // fades longer than the buffer
    EXPECT_EQ(tiny.front(), 0.0f);
    EXPECT_EQ(tiny.back(), 0.0f);
}

TEST(SynthBuffer, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    Buffer b{0.1f, -0.4f, 0.2f};
    NormalizePeak(b, 0.8f);
    EXPECT_FLOAT_EQ(Peak(b), 0.8f);
    // The peak is the largest magnitude, here 0.4 from the negative sample, so the gain is 0.8 /
    // 0.4 = 2 and 0.1 becomes 0.2.
    EXPECT_FLOAT_EQ(b[0], 0.2f);
    Buffer silent(8, 0.0f);
    NormalizePeak(silent, 0.8f);
    EXPECT_EQ(silent, Buffer(8, 0.0f));
    EXPECT_FLOAT_EQ(Rms(Buffer{1.0f, -1.0f, 1.0f, -1.0f}), 1.0f);
    EXPECT_EQ(Rms(Buffer{}), 0.0f);
}

TEST(SynthSoftClip, BoundedMonotonicOddAndLinearNearZero) {
    float previous = -2.0f;
    for (int i = -1000; i <= 1000; ++i) {
        float x = static_cast<float>(i) * 0.01f;
        float y = SoftClip(x);
        ASSERT_LE(std::fabs(y), 1.0f) << x;
        ASSERT_GE(y, previous - 1e-6f) << x;  // flat at the top, where rounding may wobble
        ASSERT_FLOAT_EQ(SoftClip(-x), -y) << x;
        previous = y;
    }
    EXPECT_NEAR(SoftClip(0.1f), 0.1f, 0.001f);
    EXPECT_EQ(SoftClip(1000.0f), 1.0f);
}

TEST(SynthLoop, LoopedEchoCarriesTheTailRoundToTheStart) {
    const float rate = 1000.0f;
    Buffer loop(1000, 0.0f);
    loop[900] = 1.0f;  // 100 samples before the end
    Buffer looped = loop, once = loop;
    // At 1000 samples a second a 0.2 s delay is 200 samples.
    Echo a(0.2f, 0.5f, 1.0f, rate), b(0.2f, 0.5f, 1.0f, rate);
    ProcessLooped(looped, a);
    for (float& x : once) x = b.Process(x);
    EXPECT_FLOAT_EQ(looped[100], 1.0f);  // the first repeat lands 200 samples on: wrapped to 100
    EXPECT_FLOAT_EQ(looped[300], 0.5f);
    EXPECT_EQ(once[100], 0.0f);
    // The same loop played twice through an ordinary echo: its second lap is what looping gives.
    Buffer twice = loop;
    twice.insert(twice.end(), loop.begin(), loop.end());
    Echo c(0.2f, 0.5f, 1.0f, rate);
    for (float& x : twice) x = c.Process(x);
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_NEAR(looped[i], twice[loop.size() + i], 1e-6f) << i;
}

TEST(SynthLoop, ShortWarmUpIsEnoughOnceTheEchoHasDied) {
    const float rate = 1000.0f;
    Oscillator noise(Wave::Noise, 2);
    Buffer loop(5000);
    for (float& x : loop) x = noise.Next(rate, rate);
    // The same noise goes through both echoes, one warmed up by default and one by only 1500 of
    // the 5000 samples.
    Buffer full = loop, shortened = loop;
    Echo a(0.1f, 0.5f, 0.7f, rate), b(0.1f, 0.5f, 0.7f, rate);
    ProcessLooped(full, a);
    ProcessLooped(shortened, b, EchoMemorySamples(0.1f, 0.5f, rate));
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_NEAR(full[i], shortened[i], 1e-3f) << i;
    EXPECT_EQ(EchoMemorySamples(0.1f, 0.5f, rate), 100u * 15u);  // 0.5^14 < 1e-4, plus the first repeat
    EXPECT_EQ(EchoMemorySamples(0.1f, 0.0f, rate), 100u);
}

TEST(SynthLoop, QuietestZeroCrossingPicksTheSoftestUpwardCrossing) {
    // 50 Hz sine at 10 kHz whose level dips to its lowest around sample 6000.
    const float rate = 10000.0f;
    Buffer loop(10000);
    for (size_t i = 0; i < loop.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        // The level falls from about 1 to 0.1 at 0.6 s. Upward crossings come once a period, 200
        // samples apart, which is why the result may lie up to 200 from sample 6000.
        float level = 1.0f - 0.9f * std::exp(-std::pow((t - 0.6f) / 0.05f, 2.0f));
        loop[i] = level * std::sin(kTwoPi * 50.0f * t + 0.3f);
    }
    size_t best = QuietestZeroCrossing(loop, 50);
    EXPECT_LT(loop[best - 1], 0.0f);
    EXPECT_GE(loop[best], 0.0f);
    EXPECT_NEAR(static_cast<float>(best), 6000.0f, 200.0f);
    EXPECT_EQ(QuietestZeroCrossing(Buffer(10, 0.5f), 4), 0u);  // no crossing at all
}

}  // namespace
}  // namespace af::synth
