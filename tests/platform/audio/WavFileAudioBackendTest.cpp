// The wave-file backend mixes as the device does: a one-shot over looping music, the voice's volume and
// pitch on both, the player's two mixer levels, a held voice silent; the file it leaves is a valid
// 16-bit mono wave of exactly the time it was given; a sum past the ceiling is limited, not clipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/WavFileAudioBackend.h"

namespace af {
namespace {

constexpr int kRate = 1000;  // small numbers: one sample a millisecond

ClipRef Constant(float value, int frames, const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.assign(size_t(frames), value);
    return clip;
}

struct Wave {
    uint32_t rate = 0, dataBytes = 0;
    std::vector<int16_t> samples;
};

Wave Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave w;
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return w;
    std::memcpy(&w.rate, &bytes[24], 4);
    std::memcpy(&w.dataBytes, &bytes[40], 4);
    w.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(w.samples.data(), &bytes[44], w.samples.size() * 2);
    return w;
}

float At(const Wave& w, size_t i) { return float(w.samples[i]) / 32767.f; }

class WavFileAudioBackendTest : public ::testing::Test {
protected:
    ~WavFileAudioBackendTest() override {
        AudioBackend::SetChannelVolumes(1, 1);
        std::filesystem::remove(path);
    }
    // One file per test process: the suite runs its tests in parallel processes.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("astrofray_wavbackend_test_" + std::to_string(::getpid()) + ".wav"))
                           .string();
};

TEST_F(WavFileAudioBackendTest, MixesMusicAndOneShotsWithVolumePitchAndMixerLevels) {
    {
        WavFileAudioBackend mix(path, kRate);
        ASSERT_TRUE(mix.ok()) << mix.error();
        const int v = mix.CreateVoice();
        mix.SetMusic(v, Constant(0.2f, 50, "music"), true);
        mix.PlayMusic(v);
        mix.SetVolume(v, 0.5f);
        mix.Advance(0.1);  // 100 samples of looping music at half volume
        mix.PlayOneShot(v, Constant(0.6f, 40, "shot"), 1);
        mix.SetPitch(v, 2);  // the shot lasts half as long
        mix.Advance(0.1);
        AudioBackend::SetChannelVolumes(0.5f, 1);  // the player's music level halves the music only
        mix.PlayOneShot(v, Constant(0.6f, 40, "shot"), 1);
        mix.Advance(0.1);
        mix.SetPitch(v, 0);  // held: silent
        mix.Advance(0.05);
        EXPECT_NEAR(mix.peak(), 0.4f, 1e-3f);
        EXPECT_EQ(mix.clippedSamples(), 0u);
    }
    const Wave w = Read(path);
    EXPECT_EQ(w.rate, uint32_t(kRate));
    ASSERT_EQ(w.samples.size(), 350u) << "exactly the time it was given";
    EXPECT_EQ(w.dataBytes, 700u);
    EXPECT_NEAR(At(w, 10), 0.1f, 1e-3f) << "music at half volume, looping past its 50 samples";
    EXPECT_NEAR(At(w, 99), 0.1f, 1e-3f);
    EXPECT_NEAR(At(w, 105), 0.4f, 1e-3f) << "the shot over the music";
    EXPECT_NEAR(At(w, 125), 0.1f, 1e-3f) << "at pitch 2 the 40-sample shot is over after 20";
    EXPECT_NEAR(At(w, 205), 0.05f + 0.3f, 1e-3f) << "the music level halves the music, not the shot";
    EXPECT_NEAR(At(w, 330), 0, 1e-3f) << "a voice held at pitch 0 is silent";
}

TEST_F(WavFileAudioBackendTest, TheLimiterKeepsASumPastFullScaleUnderItAndOldestShotsGiveWay) {
    WavFileAudioBackend mix(path, kRate);
    const int v = mix.CreateVoice();
    // Different clips (the same clip is held to a few copies, below).
    for (size_t i = 0; i < AudioBackend::kMaxOneShotsPerVoice + 5; ++i) mix.PlayOneShot(v, Constant(0.1f, 10, "shot"), 1);
    mix.Advance(0.005);
    EXPECT_NEAR(mix.peak(), 0.1f * float(AudioBackend::kMaxOneShotsPerVoice), 1e-3f)
        << "as on the device, a voice plays at most this many at once";
    EXPECT_EQ(mix.limitedSamples(), 5u);
    EXPECT_EQ(mix.clippedSamples(), 0u);
    ASSERT_TRUE(mix.Finish());
    const Wave w = Read(path);
    ASSERT_EQ(w.samples.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(At(w, i), WavFileAudioBackend::kLimiterCeiling, 2e-3f);
    mix.Advance(1);
    EXPECT_EQ(mix.samplesWritten(), 5u) << "nothing is added once the file is finished";
}

// Five enemies dying in one frame would start the same clip five times in step: it starts once, at the
// largest volume asked; the same clip in the next frame is a new sound again.
TEST_F(WavFileAudioBackendTest, TheSameClipTwiceInAFrameStartsOnce) {
    WavFileAudioBackend mix(path, kRate);
    const int v = mix.CreateVoice();
    const ClipRef boom = Constant(0.3f, 100, "boom");
    for (float scale : {0.5f, 1.0f, 0.8f}) mix.PlayOneShot(v, boom, scale);
    mix.PlayOneShot(v, Constant(0.1f, 100, "other"), 1);
    mix.Advance(0.01);
    EXPECT_NEAR(mix.peak(), 0.3f + 0.1f, 1e-3f);
    mix.PlayOneShot(v, boom, 1);
    mix.Advance(0.01);
    EXPECT_NEAR(mix.peak(), 0.3f + 0.3f + 0.1f, 1e-3f);
}

// A gun firing every frame plays at most a few copies of its shot at once; the oldest gives way.
TEST_F(WavFileAudioBackendTest, AClipPlaysAtMostAFewCopiesAtOnce) {
    WavFileAudioBackend mix(path, kRate);
    const int v = mix.CreateVoice();
    const ClipRef shot = Constant(0.1f, 1000, "shot");
    for (int frame = 0; frame < 10; ++frame) {
        mix.PlayOneShot(v, shot, 1);
        mix.Advance(0.001);
    }
    EXPECT_NEAR(mix.peak(), 0.1f * float(AudioBackend::kMaxCopiesOfAClip), 1e-3f);
}

TEST_F(WavFileAudioBackendTest, AFileThatCannotBeMadeIsReported) {
    WavFileAudioBackend mix("/nonexistent-dir/x.wav", kRate);
    EXPECT_FALSE(mix.ok());
    EXPECT_NE(mix.error().find("/nonexistent-dir/x.wav"), std::string::npos);
    mix.PlayOneShot(mix.CreateVoice(), Constant(1, 10, "shot"), 1);
    mix.Advance(1);  // plays on silently
}

}  // namespace
}  // namespace af
