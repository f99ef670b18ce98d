// Writing clips as WAV files, read back byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "platform/audio/WavWriter.h"

namespace af {
namespace {

// Writes clips with WriteWav, loads the whole file into memory and compares header fields and
// 16-bit samples at fixed byte offsets. The reader decodes the bytes itself, so a mistake in the
// writer cannot be cancelled out by a matching one in a shared reader. A second test passes clips
// and paths that cannot be written, and expects a false result, a message naming the cause and no
// file left behind.
struct WavFile {
    std::vector<unsigned char> bytes;
    uint32_t U32(size_t at) const {
        // WAV numbers are little-endian. The top byte is cast first because shifting it as an int
        // could reach the sign bit.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }
    // Samples start after the 44 header bytes, two bytes each, with channels interleaved. The cast
    // brings back the sign: 0xFFFF reads as -1.
    int16_t Sample(size_t i) const { return static_cast<int16_t>(U16(44 + 2 * i)); }
    std::string Tag(size_t at) const { return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4); }
};

WavFile Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})};
}

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "astrofray_" + name; }

TEST(WavWriter, HeaderAndSamplesRoundTrip) {
    AudioClip coin = *BuildSoundEffect(Index(Sound::CoinA));
    AudioClip stereo;
    stereo.sampleRate = 22050;
    stereo.channels = 2;
    // The last three values lie outside what 16 bits can hold. The loop checks only the header and
    // size for this clip; its samples are compared further down.
    stereo.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
    for (const AudioClip* clip : {&coin, &stereo}) {
        std::string path = TempPath("roundtrip.wav");
        std::string error;
        ASSERT_TRUE(WriteWav(*clip, path, &error)) << error;
        WavFile wav = Read(path);
        const uint32_t dataBytes = static_cast<uint32_t>(clip->samples.size() * 2);
        // Stops the test on a short file before the accessors index into it, as they do no range
        // check.
        ASSERT_EQ(wav.bytes.size(), 44u + dataBytes);
        EXPECT_EQ(wav.Tag(0), "RIFF");
        // The RIFF size leaves out the tag and the size field themselves: 44 - 8 = 36, plus the
        // data.
        EXPECT_EQ(wav.U32(4), 36u + dataBytes);
        EXPECT_EQ(wav.Tag(8), "WAVE");
        EXPECT_EQ(wav.Tag(12), "fmt ");
        EXPECT_EQ(wav.U32(16), 16u);
        EXPECT_EQ(wav.U16(20), 1u);  // PCM
        EXPECT_EQ(wav.U16(22), clip->channels);
        EXPECT_EQ(wav.U32(24), static_cast<uint32_t>(clip->sampleRate));
        // Bytes per second: for the stereo clip 22050 * 2 * 2 = 88200.
        EXPECT_EQ(wav.U32(28), static_cast<uint32_t>(clip->sampleRate * clip->channels * 2));
        EXPECT_EQ(wav.U16(32), clip->channels * 2);
        EXPECT_EQ(wav.U16(34), 16u);
        EXPECT_EQ(wav.Tag(36), "data");
        EXPECT_EQ(wav.U32(40), dataBytes);
        // One 16-bit step of tolerance covers the rounding to whole numbers.
        if (clip == &coin) {
            for (size_t i = 0; i < coin.samples.size(); ++i)
                ASSERT_NEAR(wav.Sample(i) / 32767.0f, coin.samples[i], 1.0f / 32767.0f) << i;
        }
        std::filesystem::remove(path);
    }
    // Out-of-range values are clamped and a NaN becomes silence rather than noise.
    std::string path = TempPath("clamped.wav");
    ASSERT_TRUE(WriteWav(stereo, path));
    WavFile wav = Read(path);
    // Full scale is 32767 on both sides, so -1.0 gives -32767 and not -32768. 0.5 * 32767 =
    // 16383.5 is rounded away from zero to 16384.
    const int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(wav.Sample(i), expected[i]) << i;
    std::filesystem::remove(path);
}

TEST(WavWriter, UnusableClipsAndPathsFailWithAMessage) {
    AudioClip good;
    good.samples = {0.1f, 0.2f};
    AudioClip noRate = good;
    noRate.sampleRate = 0;
    AudioClip noChannels = good;
    noChannels.channels = 0;
    AudioClip ragged = good;
    ragged.channels = 2;
    // Three samples in two channels make one and a half frames.
    ragged.samples.push_back(0.3f);
    struct Case { const char* what; const AudioClip* clip; std::string path; std::string mentions; };
    const Case cases[] = {
        {"no sample rate", &noRate, TempPath("bad1.wav"), "sample rate"},
        {"no channels", &noChannels, TempPath("bad2.wav"), "channel"},
        {"samples not a whole number of frames", &ragged, TempPath("bad3.wav"), "channels"},
        {"folder that does not exist", &good, TempPath("missing_dir/x.wav"), "missing_dir"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteWav(*c.clip, c.path, &error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
        // The message pointer is optional, and leaving it out must not change the result.
        EXPECT_FALSE(WriteWav(*c.clip, c.path)) << c.what << ", without asking for the message";
    }
}

}  // namespace
}  // namespace af
