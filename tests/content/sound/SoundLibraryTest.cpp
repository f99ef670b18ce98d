// The game's sound table and music loops as the sound players and the audio backend receive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "platform/audio/Synth.h"
#include "platform/core/Debug.h"
#include "support/LogCapture.h"

namespace af {
namespace {

constexpr int kLaserHum = Index(Sound::SustainedLaser);
const std::set<int> kLoopIndexes = {kLaserHum, Index(Sound::ShipBossMusic), Index(Sound::DemonBossMusic),
                                    Index(Sound::AfterBossMusic)};
// Heard many times a second or on every hit: must stay short and quiet.
const std::vector<int> kFrequent = {Index(Sound::BasicShot), Index(Sound::PeriodicShot), Index(Sound::EnemyHit),
                                    Index(Sound::CoinA),     Index(Sound::CoinB),        Index(Sound::CoinC)};
// The big moments: losing a life, the super power, killing a boss.
const std::vector<int> kBigMoments = {Index(Sound::ShipLosesLife), Index(Sound::SuperPowerFires),
                                      Index(Sound::BossKilled)};

std::vector<float> Jumps(const std::vector<float>& s) {
    std::vector<float> jumps;
    for (size_t i = 1; i < s.size(); ++i) jumps.push_back(std::fabs(s[i] - s[i - 1]));
    return jumps;
}

float Percentile(std::vector<float> values, float fraction) {
    size_t k = static_cast<size_t>(fraction * static_cast<float>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

float RmsOf(const std::vector<float>& s, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
    return end > begin ? static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin))) : 0.0f;
}

// Brightness: how fast the signal moves relative to its level (rises with the spectrum's centre).
float Brightness(const AudioClip& clip) {
    return RmsOf(Jumps(clip.samples), 0, clip.samples.size() - 1) / RmsOf(clip.samples, 0, clip.samples.size());
}

// Attacks per second: 10 ms frames whose level jumps well above the frame before.
float OnsetsPerSecond(const AudioClip& clip) {
    const size_t frame = static_cast<size_t>(clip.sampleRate / 100);
    float previous = 0.0f;
    int onsets = 0;
    for (size_t i = 0; i + frame <= clip.samples.size(); i += frame) {
        float level = RmsOf(clip.samples, i, i + frame);
        onsets += level > 1.4f * previous && level > 0.05f;
        previous = level;
    }
    return static_cast<float>(onsets) / clip.length();
}

class SoundLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::LogCapture capture;
        table = new std::vector<ClipRef>(BuildSoundEffects());
        music = new std::vector<ClipRef>{BuildMusic(MusicTrack::Menu), BuildMusic(MusicTrack::Gameplay),
                                         BuildMusic(MusicTrack::CoinRush)};
        *log = capture.lines;
    }
    static void TearDownTestSuite() {
        delete table;
        delete music;
    }

    static std::vector<ClipRef> AllClips() {
        std::vector<ClipRef> all = *table;
        all.insert(all.end(), music->begin(), music->end());
        return all;
    }
    static std::vector<ClipRef> Loops() {
        std::vector<ClipRef> loops = *music;
        for (int i : kLoopIndexes) loops.push_back((*table)[i]);
        return loops;
    }

    static inline std::vector<ClipRef>* table = nullptr;
    static inline std::vector<ClipRef>* music = nullptr;
    static inline std::vector<std::string>* log = new std::vector<std::string>();
};

TEST_F(SoundLibraryTest, TableHoldsTwentySevenClipsWithTheLoopsWhereTheGameExpectsThem) {
    ASSERT_EQ(table->size(), 27u);
    std::set<std::string> names;
    for (int i = 0; i < 27; ++i) {
        const ClipRef& clip = (*table)[i];
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_EQ(clip->loopable, kLoopIndexes.count(i) == 1) << i;
        EXPECT_EQ(clip->channels, 1) << i;
        EXPECT_GT(clip->sampleRate, 0) << i;
        names.insert(clip->name);
    }
    EXPECT_EQ(names.size(), 27u) << "every clip has its own name";
    for (const ClipRef& clip : *music) {
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->loopable) << clip->name;
    }
}

TEST_F(SoundLibraryTest, BuildingLogsNothing) {
    // A malformed note in a score is logged and skipped; none may be left in the game's scores.
    EXPECT_TRUE(log->empty()) << log->front();
}

TEST_F(SoundLibraryTest, EveryClipIsAudibleAndPeaksBelowNinetyPercent) {
    for (const ClipRef& clip : AllClips()) {
        SCOPED_TRACE(clip->name);
        float peak = 0.0f;
        for (float x : clip->samples) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_LE(peak, 0.9f);
        EXPECT_GT(RmsOf(clip->samples, 0, clip->samples.size()), 0.02f);
    }
}

TEST_F(SoundLibraryTest, EffectsStartAtRestAndDieAwayBeforeTheyEnd) {
    for (int i = 0; i < 24; ++i) {
        if (kLoopIndexes.count(i)) continue;
        const AudioClip& clip = *(*table)[i];
        SCOPED_TRACE(clip.name);
        ASSERT_GT(clip.samples.size(), 100u);
        EXPECT_LT(std::fabs(clip.samples.front()), 1e-3f);
        EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f);
        // No cut-off: the last 10 ms are already quiet, not a loud sound faded in a flash.
        size_t tail = static_cast<size_t>(clip.sampleRate / 100);
        EXPECT_LT(RmsOf(clip.samples, clip.samples.size() - tail, clip.samples.size()), 0.03f);
        // No click at the start: the level rises from silence instead of starting at full height.
        std::vector<float> head(clip.samples.begin(), clip.samples.begin() + clip.sampleRate / 4000);
        EXPECT_LE(synth::Peak(head), 0.25f * synth::Peak(clip.samples));
    }
}

TEST_F(SoundLibraryTest, EffectsAreShortAndTheFrequentOnesShortestAndQuietest) {
    int underSixTenths = 0;
    for (int i = 0; i < 24; ++i) {
        if (kLoopIndexes.count(i)) continue;
        EXPECT_LE((*table)[i]->length(), 2.5f) << (*table)[i]->name;
        underSixTenths += (*table)[i]->length() < 0.6f;
    }
    EXPECT_GT(underSixTenths, 23 / 2) << "most of the 23 one-shot effects";
    float quietestBig = 1.0f;
    for (int i : kBigMoments) quietestBig = std::min(quietestBig, synth::Peak((*table)[i]->samples));
    for (int i : kFrequent) {
        const AudioClip& clip = *(*table)[i];
        EXPECT_LE(clip.length(), 0.25f) << clip.name;
        EXPECT_LE(synth::Peak(clip.samples), 0.5f * quietestBig) << clip.name;
    }
    for (int i : {21, 22}) {  // never played: short and quiet placeholders
        EXPECT_LE((*table)[i]->length(), 0.1f);
        EXPECT_LE(synth::Peak((*table)[i]->samples), 0.25f);
    }
}

TEST_F(SoundLibraryTest, LoopsWrapWithoutASeam) {
    for (const ClipRef& clip : Loops()) {
        SCOPED_TRACE(clip->name);
        const std::vector<float>& s = clip->samples;
        const size_t n = s.size();
        std::vector<float> jumps = Jumps(s);
        // The step from the last sample to the first is an ordinary one...
        EXPECT_LE(std::fabs(s.front() - s.back()), Percentile(jumps, 0.99f));
        // ...and so is its bend: the first sample is where the last two were heading.
        std::vector<float> bends;
        for (size_t i = 2; i < n; ++i) bends.push_back(std::fabs(s[i] - 2.0f * s[i - 1] + s[i - 2]));
        EXPECT_LE(std::fabs(s.front() - 2.0f * s[n - 1] + s[n - 2]), Percentile(bends, 0.99f));
        // Nothing fades out to a gap before the wrap: the tail flows on into the start.
        size_t tenth = static_cast<size_t>(clip->sampleRate / 10);
        EXPECT_GT(RmsOf(s, n - tenth, n), 0.02f);
    }
}

TEST_F(SoundLibraryTest, MusicLoopsLastSixteenToThirtyTwoSeconds) {
    for (const ClipRef& clip : Loops()) {
        if (clip == (*table)[kLaserHum]) continue;
        EXPECT_GE(clip->length(), 16.0f) << clip->name;
        EXPECT_LE(clip->length(), 32.0f) << clip->name;
    }
    // The laser hum is replayed every half second by the game, so one copy lasts half a second.
    EXPECT_NEAR((*table)[kLaserHum]->length(), 0.5f, 1e-3f);
}

TEST_F(SoundLibraryTest, MusicMoodsDiffer) {
    const AudioClip& menu = *(*music)[0];
    const AudioClip& gameplay = *(*music)[1];
    const AudioClip& coinRush = *(*music)[2];
    const AudioClip& demonBoss = *(*table)[Index(Sound::DemonBossMusic)];
    for (const ClipRef& other : {(*music)[1], (*music)[2], (*table)[Index(Sound::ShipBossMusic)],
                                 (*table)[Index(Sound::DemonBossMusic)], (*table)[Index(Sound::AfterBossMusic)]})
        EXPECT_LT(OnsetsPerSecond(menu), 0.5f * OnsetsPerSecond(*other)) << "the menu is the calm one, vs " << other->name;
    EXPECT_LT(Brightness(demonBoss), 0.85f * Brightness(coinRush)) << "the demon boss is darker than the coin rush";
    EXPECT_LT(Brightness(demonBoss), 0.85f * Brightness(gameplay));
}

TEST_F(SoundLibraryTest, EveryClipIsDistinct) {
    std::vector<ClipRef> all = AllClips();
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b) EXPECT_NE(all[a]->samples, all[b]->samples) << all[a]->name << " vs " << all[b]->name;
}

TEST_F(SoundLibraryTest, SynthesisIsDeterministic) {
    std::vector<ClipRef> again = BuildSoundEffects();
    ASSERT_EQ(again.size(), table->size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i]->samples, (*table)[i]->samples) << i;
    EXPECT_EQ(BuildMusic(MusicTrack::CoinRush)->samples, (*music)[2]->samples);
    EXPECT_EQ(BuildSoundEffect(Index(Sound::CoinA))->samples, (*table)[Index(Sound::CoinA)]->samples);
}

TEST_F(SoundLibraryTest, UnknownIndexOrTrackIsReportedAndGivesNoClip) {
    test::LogCapture log;
    ClipRef below = BuildSoundEffect(-1);
    ClipRef above = BuildSoundEffect(kSoundCount);
    ClipRef track = BuildMusic(static_cast<MusicTrack>(9));
    const std::vector<std::string>& lines = log.lines;
    EXPECT_EQ(below, nullptr);
    EXPECT_EQ(above, nullptr);
    EXPECT_EQ(track, nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("-1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("27"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("9"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace af
