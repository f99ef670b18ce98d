// The OpenAL backend on a real device. Unless the caller chose an OpenAL setup of their own, this test
// binary points OpenAL Soft at its wave-file writer, so the sound that comes out can be read back and
// checked on any machine, a headless one included, without making a noise. When no device opens at all
// the tests skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace af {
namespace {

using audiotest::LogCapture;
using audiotest::Tone;

// Set up before main, ahead of the first OpenAL call (the library reads its settings once).
class WaveWriterSetup {
public:
    WaveWriterSetup() {
        if (std::getenv("ALSOFT_DRIVERS") || std::getenv("ALSOFT_CONF")) return;
        const auto dir = std::filesystem::temp_directory_path();
        const std::string stem = "astrofray-audio-test-" + std::to_string(getpid());
        wav_ = (dir / (stem + ".wav")).string();
        conf_ = (dir / (stem + ".conf")).string();
        std::ofstream out(conf_);
        out << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n"
               "dither=false\n[wave]\nfile="
            << wav_ << "\n";
        if (!out) return;
        out.close();
        setenv("ALSOFT_CONF", conf_.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveWriterSetup() {
        if (!conf_.empty()) std::remove(conf_.c_str());
        if (!wav_.empty()) std::remove(wav_.c_str());
    }
    const std::string& wavPath() const { return wav_; }

private:
    std::string wav_, conf_;
};
const WaveWriterSetup gWaveWriter;

// Left-channel samples of the writer's file, or nothing when the sound went to a real device.
std::optional<std::vector<int16_t>> ReadWaveOutput() {
    if (gWaveWriter.wavPath().empty()) return std::nullopt;
    std::ifstream in(gWaveWriter.wavPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        ADD_FAILURE() << "the wave writer's file is not a RIFF file";
        return std::nullopt;
    }
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            channels = u16(body + 2);
            bits = u16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (channels <= 0 || bits != 16) {
                ADD_FAILURE() << "unexpected output format: " << channels << " channels, " << bits << " bits";
                return std::nullopt;
            }
            const size_t end = std::min(bytes.size(), body + size);
            std::vector<int16_t> left;
            const size_t frame = static_cast<size_t>(channels) * 2;
            for (size_t p = body; p + frame <= end; p += frame) left.push_back(static_cast<int16_t>(u16(p)));
            return left;
        }
        at = body + size + (size & 1);
    }
    ADD_FAILURE() << "no data in the wave writer's file";
    return std::nullopt;
}

// What came out after the first `seconds`: the device mixes in blocks, so a change made a moment after a
// sound started may only be heard from the next block on.
std::vector<int16_t> After(const std::vector<int16_t>& s, double seconds, int rate = 44100) {
    const size_t skip = std::min(s.size(), static_cast<size_t>(seconds * rate));
    return std::vector<int16_t>(s.begin() + static_cast<std::ptrdiff_t>(skip), s.end());
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

constexpr double kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A tenth of a second of output starting `delay` seconds after it first stops being silent; empty
// when the output is shorter.
std::vector<int16_t> Heard(const std::vector<int16_t>& s, double delay) {
    size_t start = 0;
    while (start < s.size() && std::abs(static_cast<int>(s[start])) < 200) ++start;
    const size_t from = start + static_cast<size_t>(delay * kRate), span = static_cast<size_t>(kRate / 10);
    if (from + span > s.size()) return {};
    return std::vector<int16_t>(s.begin() + static_cast<std::ptrdiff_t>(from),
                                s.begin() + static_cast<std::ptrdiff_t>(from + span));
}

// Amplitude of one frequency in a stretch of output (a single DFT bin), as a sample value.
double Level(const std::vector<int16_t>& s, double hz) {
    if (s.empty()) return 0;
    double re = 0, im = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        const double phase = 2.0 * kPi * hz * static_cast<double>(n) / kRate;
        re += s[n] * std::cos(phase);
        im -= s[n] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(s.size());
}

class OpenALBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = OpenOpenALBackend();
        if (!backend) GTEST_SKIP() << "no OpenAL device opens on this machine";
        AudioBackend::Install(std::move(backend));
        source = engine.CreateGameObject("Audio Manager")->AddComponent<AudioSource>();
    }
    void TearDown() override { AudioBackend::Install(nullptr); }

    // Runs frames for about `seconds` of real time, so the device mixes what was started.
    void RunFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            engine.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Closes the device (which finishes the writer's file) and reads what came out.
    std::optional<std::vector<int16_t>> Finish() {
        AudioBackend::Install(nullptr);
        return ReadWaveOutput();
    }

    Engine engine;
    AudioSource* source = nullptr;
    LogCapture log;
};

TEST_F(OpenALBackendTest, PlaysMusicAndAOneShotOverItWithoutErrors) {
    source->clip = Tone("music", 0.25f, 441.0f, 0.3f);
    source->loop = true;
    engine.Step(1.0 / 60.0);
    ASSERT_TRUE(source->isPlaying());
    source->PlayOneShot(Tone("shot", 0.05f, 882.0f));
    source->PlayOneShot(Tone("coin", 0.05f, 1323.0f));
    RunFor(0.35);
    EXPECT_TRUE(source->isPlaying()) << "looping music outlasts its clip and the one-shots";
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    const auto out = Finish();
    if (!out) GTEST_SKIP() << "played on a real device; output not readable";
    EXPECT_GT(Peak(*out), 3000);
}

TEST_F(OpenALBackendTest, ShortMusicWithoutLoopEnds) {
    source->clip = Tone("sting", 0.05f);
    source->loop = false;
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    RunFor(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(OpenALBackendTest, PlayReplacesTheMusicAtOnce) {
    source->clip = Tone("boss", 2.0f, 441.0f);
    source->Play();
    source->clip = Tone("after boss", 2.0f, 882.0f);
    source->Play();  // in the same instant: only the second tone may ever be heard
    RunFor(0.25);
    EXPECT_TRUE(log.lines.empty());
    const auto out = Finish();
    if (!out) GTEST_SKIP() << "played on a real device";
    // After the first mixing block nothing of the old tone is left: no fade, no overlap.
    const auto heard = Heard(*out, 0.05);
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(Level(heard, 882.0), 3000.0);
    EXPECT_LT(Level(heard, 441.0), 100.0);
}

// Pitch and volume reach music and one-shots alike: the tone heard follows the voice's settings.
struct VoiceCase {
    const char* name;
    bool asOneShot;
    float pitch, volume;
    double expectHz;  // 0: silence expected
};

void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.name; }

class OpenALVoiceTest : public OpenALBackendTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(OpenALVoiceTest, SettingsShapeWhatIsHeard) {
    const VoiceCase& c = GetParam();
    source->SetPitch(c.pitch);
    source->SetVolume(c.volume);
    ClipRef tone = Tone("tone", 1.0f, 441.0f, 0.5f);
    if (c.asOneShot) {
        source->clip = Tone("quiet music", 0.5f, 441.0f, 0.0f);
        source->Play();
        source->PlayOneShot(tone);
    } else {
        source->clip = tone;
        source->Play();
    }
    RunFor(0.3);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    const auto out = Finish();
    if (!out) GTEST_SKIP() << "played on a real device";
    if (c.expectHz == 0) {
        EXPECT_LT(Peak(*out), 64);
    } else {
        EXPECT_GT(Peak(*out), 3000);
        const auto heard = Heard(*out, 0.02);
        ASSERT_FALSE(heard.empty());
        EXPECT_GT(Level(heard, c.expectHz), 3000.0);
        if (c.expectHz != 441.0) {
            EXPECT_LT(Level(heard, 441.0), 300.0) << "the tone must move, not just sound";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    OpenALBackendTest, OpenALVoiceTest,
    ::testing::Values(VoiceCase{"MusicPlain", false, 1.0f, 1.0f, 441.0},
                      VoiceCase{"MusicPitchedUp", false, 2.0f, 1.0f, 882.0},
                      VoiceCase{"OneShotPlain", true, 1.0f, 1.0f, 441.0},
                      VoiceCase{"OneShotPitchedUp", true, 2.0f, 1.0f, 882.0},
                      VoiceCase{"OneShotSlowMotion", true, 0.5f, 1.0f, 220.5},
                      VoiceCase{"MusicMuted", false, 1.0f, 0.0f, 0},
                      VoiceCase{"OneShotMuted", true, 1.0f, 0.0f, 0},
                      VoiceCase{"OneShotHeldAtPitchZero", true, 0.0f, 1.0f, 0}),
    [](const ::testing::TestParamInfo<VoiceCase>& info) { return std::string(info.param.name); });

TEST_F(OpenALBackendTest, VolumeChangeReachesSoundsAlreadyPlaying) {
    source->clip = Tone("music", 1.0f, 441.0f, 0.5f);
    source->Play();
    source->PlayOneShot(Tone("long shot", 1.0f, 882.0f));
    source->SetVolume(0.0f);  // the pause: what is already playing goes quiet too
    RunFor(0.3);
    const auto out = Finish();
    if (!out) GTEST_SKIP() << "played on a real device";
    ASSERT_GT(out->size(), 44100u / 5);
    EXPECT_LT(Peak(After(*out, 0.1)), 64);
}

TEST_F(OpenALBackendTest, ABurstOfOneShotsStaysWithinThePool) {
    // Far more one-shots than the library has sources: the oldest give way instead of failing.
    source->clip = Tone("music", 0.5f, 441.0f, 0.3f);
    source->Play();
    ClipRef shot = Tone("shot", 0.5f, 882.0f, 0.1f);
    for (int i = 0; i < 300; ++i) source->PlayOneShot(shot);
    RunFor(0.05);
    source->PlayOneShot(shot);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(OpenALBackendTest, ClipsThatCannotPlayAreLoggedOnceAndOthersGoOn) {
    ClipRef surround = Tone("surround", 0.05f, 441.0f, 0.5f, 6);
    auto empty = std::make_shared<AudioClip>();
    empty->name = "empty";
    for (int i = 0; i < 3; ++i) {
        source->PlayOneShot(surround);
        source->PlayOneShot(empty);
    }
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("surround"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("empty"), std::string::npos) << log.lines[1];

    source->clip = empty;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = Tone("music", 0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(OpenALBackendTest, DestroyedSourceFallsSilent) {
    source->clip = Tone("music", 1.0f, 441.0f, 0.5f);
    source->Play();
    source->PlayOneShot(Tone("long shot", 1.0f, 882.0f));
    Destroy(source->gameObject);
    engine.Step(1.0 / 60.0);
    RunFor(0.3);
    EXPECT_TRUE(log.lines.empty());
    const auto out = Finish();
    if (!out) GTEST_SKIP() << "played on a real device";
    ASSERT_GT(out->size(), 44100u / 5);
    EXPECT_LT(Peak(After(*out, 0.1)), 64);
}

// Clips handed over go into buffers once ready, one or so a frame, and let go of their floats; they play
// as before. A clip the device cannot take keeps its samples.
TEST_F(OpenALBackendTest, AdoptedClipsLetGoOfTheirSamplesAndStillPlay) {
    auto tone = std::const_pointer_cast<AudioClip>(Tone("adopted", 1.0f, 441.0f, 0.5f));
    auto surround = std::const_pointer_cast<AudioClip>(Tone("surround", 0.05f, 441.0f, 0.5f, 6));
    auto later = std::const_pointer_cast<AudioClip>(Tone("still being made", 0.5f, 882.0f));
    std::promise<void> made;
    later->pending = made.get_future().share();
    AudioBackend& backend = AudioBackend::Current();
    backend.Adopt(later);
    backend.Adopt(tone);
    backend.Adopt(surround);
    for (int i = 0; i < 4; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(tone->samples.capacity(), 0u) << "given back, not just emptied";
    EXPECT_FALSE(later->samples.empty()) << "a clip is read only once it is ready";
    EXPECT_FALSE(surround->samples.empty());
    EXPECT_EQ(log.lines.size(), 1u);
    made.set_value();
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(later->samples.empty());

    source->clip = tone;
    source->Play();
    source->PlayOneShot(later);
    RunFor(0.3);
    const auto out = Finish();
    if (!out) GTEST_SKIP() << "played on a real device";
    const auto heard = Heard(*out, 0.05);
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(Level(heard, 441.0), 3000.0);
    EXPECT_GT(Level(heard, 882.0), 3000.0);
}

// With no device at all the game goes on silent after saying so once. Runs in a fresh process so the
// library has not read its settings yet.
TEST(OpenALBackendNoDevice, ReturnsNothingAfterOneLogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            LogCapture log;
            const bool none = OpenOpenALBackend() == nullptr;
            const int lines = static_cast<int>(log.lines.size());
            std::fprintf(stderr, "backend %s, %d log lines\n", none ? "none" : "opened", lines);
            std::exit(none && lines == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "backend none, 1 log lines");
}

}  // namespace
}  // namespace af
