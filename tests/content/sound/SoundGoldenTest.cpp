// Every clip of the sound table and every scene's music loop, as they were made when
// sound-fingerprints.txt was written: its format and length exactly, and how loud, how bright and how
// heavy in the bass each quarter second (or each sixteenth of a short effect) is. A refactor of the
// instruments, the scores or the effects that changes what is heard shows here; a deliberate change to
// a sound updates its line (the failure prints the new one).
//
// Not a hash of the samples: the maths library picks its sine and exponential by CPU, so another
// machine may differ in the last bit of a sample while the sound is the same. The levels below move by
// far less than a millionth of a decibel for that, and by tenths of a decibel for a note, a filter or
// an envelope changed on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "support/LogCapture.h"

namespace af {
namespace {

// Levels are taken per block: a quarter second, or a sixteenth of a shorter clip so that an effect's
// envelope shows too.
constexpr double kBlockSeconds = 0.25;
constexpr size_t kBlocksPerEffect = 16;
constexpr double kBassHz = 250.0;
// Levels are kept in tenths of a decibel; quieter than this counts as silence.
constexpr double kFloorDb = -90.0;
// A stored level is rounded to the tenth; beyond that it may move by this much. Small enough that
// half a semitone or half a decibel of gain in one block fails, large enough that
// last-bit differences never do.
constexpr double kToleranceTenths = 0.5;

size_t BlockFrames(int sampleRate, size_t frames) {
    const size_t quarter = size_t(std::lround(kBlockSeconds * std::max(sampleRate, 1)));
    return std::clamp((frames + kBlocksPerEffect - 1) / kBlocksPerEffect, size_t(1), std::max<size_t>(quarter, 1));
}

double TenthsOfDb(double rms) { return 10.0 * 20.0 * std::log10(std::max(rms, std::pow(10.0, kFloorDb / 20.0))); }

struct Fingerprint {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    long samples = 0;
    int loopable = 0;
    double peak = 0;  // tenths of a dB, like the levels
    // Per block: overall level, level of the first difference (brightness; follows pitch) and level
    // below kBassHz (the kick and the bass line).
    std::vector<double> levels;

    std::string Line() const {
        std::ostringstream out;
        out << name << ' ' << sampleRate << ' ' << channels << ' ' << samples << ' ' << loopable << ' '
            << std::lround(peak);
        for (double level : levels) out << ' ' << std::lround(level);
        return out.str();
    }
};

Fingerprint Take(const AudioClip& clip) {
    Fingerprint print;
    print.name = clip.name;
    print.sampleRate = clip.sampleRate;
    print.channels = clip.channels;
    print.samples = long(clip.samples.size());
    print.loopable = clip.loopable ? 1 : 0;
    const int channels = std::max(clip.channels, 1);
    const size_t frames = clip.samples.size() / size_t(channels);
    const size_t block = BlockFrames(clip.sampleRate, frames);
    const double bassStep = 1.0 - std::exp(-2.0 * std::numbers::pi * kBassHz / std::max(clip.sampleRate, 1));
    double previous = 0, bass = 0, peak = 0;
    double sums[3] = {0, 0, 0};
    size_t inBlock = 0;
    auto closeBlock = [&] {
        for (double sum : sums) print.levels.push_back(TenthsOfDb(std::sqrt(sum / double(inBlock))));
        std::fill(std::begin(sums), std::end(sums), 0.0);
        inBlock = 0;
    };
    for (size_t f = 0; f < frames; ++f) {
        double x = 0;
        for (int c = 0; c < channels; ++c) x += clip.samples[f * size_t(channels) + size_t(c)];
        x /= channels;
        peak = std::max(peak, std::fabs(x));
        bass += bassStep * (x - bass);
        sums[0] += x * x;
        sums[1] += (x - previous) * (x - previous);
        sums[2] += bass * bass;
        previous = x;
        if (++inBlock == block) closeBlock();
    }
    if (inBlock > 0) closeBlock();
    print.peak = TenthsOfDb(peak);
    return print;
}

std::map<std::string, Fingerprint> ReadStored(const std::string& path) {
    std::map<std::string, Fingerprint> stored;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Fingerprint print;
        fields >> print.name >> print.sampleRate >> print.channels >> print.samples >> print.loopable >> print.peak;
        for (double level; fields >> level;) print.levels.push_back(level);
        stored[print.name] = print;
    }
    return stored;
}

// Empty when `now` matches `was`; else what differs first.
std::string Compare(const Fingerprint& was, const Fingerprint& now) {
    std::ostringstream why;
    if (now.sampleRate != was.sampleRate || now.channels != was.channels || now.samples != was.samples ||
        now.loopable != was.loopable)
        why << "format or length changed";
    else if (std::fabs(now.peak - was.peak) > kToleranceTenths + 0.5)
        why << "peak " << was.peak / 10 << " dB is now " << now.peak / 10 << " dB";
    else if (now.levels.size() != was.levels.size())
        why << "stored line has " << was.levels.size() << " levels, the clip gives " << now.levels.size();
    for (size_t i = 0; why.str().empty() && i < now.levels.size(); ++i) {
        if (std::fabs(now.levels[i] - was.levels[i]) <= kToleranceTenths + 0.5) continue;
        static const char* const kWhat[] = {"level", "brightness", "bass"};
        const size_t block = BlockFrames(now.sampleRate, size_t(now.samples / std::max(now.channels, 1)));
        why << kWhat[i % 3] << " at " << double(i / 3 * block) / now.sampleRate << " s was " << was.levels[i] / 10
            << " dB, now " << now.levels[i] / 10 << " dB";
    }
    return why.str();
}

TEST(SoundGolden, EveryClipAndLoopSoundsAsItWasMade) {
    test::LogCapture capture;
    const std::string path = std::string(ASTROFRAY_SOURCE_DIR) + "/tests/content/sound/sound-fingerprints.txt";
    const std::map<std::string, Fingerprint> stored = ReadStored(path);

    std::vector<ClipRef> clips = BuildSoundEffects();
    for (MusicTrack t : {MusicTrack::Menu, MusicTrack::Gameplay, MusicTrack::CoinRush}) clips.push_back(BuildMusic(t));
    EXPECT_EQ(clips.size(), stored.size()) << "clips made and lines in " << path << " differ in number";
    for (const ClipRef& clip : clips) {
        ASSERT_TRUE(clip);
        const Fingerprint now = Take(*clip);
        auto found = stored.find(clip->name);
        if (found == stored.end()) {
            ADD_FAILURE() << clip->name << " has no line in " << path << "; it would be:\n" << now.Line();
            continue;
        }
        const std::string why = Compare(found->second, now);
        EXPECT_TRUE(why.empty()) << clip->name << ": " << why << "; its line is now:\n" << now.Line();
    }
}

// The fingerprint must see the changes it is there for, and only those.
TEST(SoundGolden, FingerprintSeesAudibleChangesAndNotLastBits) {
    AudioClip tone;
    tone.name = "tone";
    tone.sampleRate = 22050;
    auto make = [&](double hz, double gain, float nudge) {
        AudioClip clip = tone;
        for (int i = 0; i < 22050; ++i) {
            float s = float(gain * std::sin(2 * std::numbers::pi * hz * i / 22050.0) * std::min(1.0, i / 2000.0));
            // One unit in the last place on every third sample, as another maths library might give.
            if (i % 3 == 0) s = std::nextafter(s, s + nudge);
            clip.samples.push_back(s);
        }
        return Take(clip);
    };
    const Fingerprint base = make(440, 0.5, 0.0f);
    EXPECT_EQ(Compare(base, make(440, 0.5, 1.0f)), "");
    EXPECT_EQ(Compare(base, make(440, 0.5, -1.0f)), "");
    EXPECT_NE(Compare(base, make(440 * std::pow(2.0, 0.5 / 12), 0.5, 0.0f)), "") << "half a semitone";
    EXPECT_NE(Compare(base, make(440, 0.5 * std::pow(10.0, 0.5 / 20), 0.0f)), "") << "half a decibel";
    EXPECT_NE(Compare(base, make(110, 0.5, 0.0f)), "") << "two octaves down";
}

}  // namespace
}  // namespace af
