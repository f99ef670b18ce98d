// The little notation the music loops are written in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/sound/ScoreNotation.h"
#include "support/LogCapture.h"

namespace af::sound {
namespace {

using test::LogCapture;

// Feeds short note strings to the parser and checks the notes that land in a synth::Track, along
// with what is logged. Tokens and marks turn into notes with a step, a length in steps, a MIDI
// pitch and a velocity. Bad input is logged and skipped: a bad melody token takes no time, while a
// bad rhythm mark or arpeggio index still uses up its slot. Tests that expect such a message hold
// a LogCapture while they parse.
TEST(ScoreNotation, PitchNamesGiveMidiNumbers) {
    // The number is 12 * (octave + 1) plus the semitone, so A4 is 60 + 9 = 69. Accidentals may
    // cross the octave: B#3 is 48 + 11 + 1 = 60 and Cb4 is 59.
    const std::pair<const char*, float> good[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb2", 46},
                                                  {"B#3", 60}, {"Cb4", 59}, {"C0", 12},  {"G9", 127}};
    for (auto [name, midi] : good) {
        float pitch = -1.0f;
        EXPECT_TRUE(ParsePitch(name, pitch)) << name;
        EXPECT_EQ(pitch, midi) << name;
    }
    for (const char* bad : {"", "H4", "C", "C#", "C44", "c4", "C#b4", "4C", "Cx4"}) {
        float pitch = -1.0f;
        EXPECT_FALSE(ParsePitch(bad, pitch)) << bad;
        // A failed parse leaves the output as it was.
        EXPECT_EQ(pitch, -1.0f) << bad;
    }
}

TEST(ScoreNotation, MelodyPlacesNotesAndRestsOnTheGrid) {
    synth::Track track;
    float end = AddMelody(track, 8.0f, "C4 D4:2 .:3 E4 .", 1.0f, 0.5f, 0.7f);
    // Rests advance the time too. The gate of 0.5 shortens only the sounding part: D4:2 sounds for
    // 1 step but takes 2.
    EXPECT_EQ(end, 8.0f + 1 + 2 + 3 + 1 + 1);
    ASSERT_EQ(track.notes.size(), 3u);
    const float steps[] = {8, 9, 14}, lengths[] = {0.5f, 1.0f, 0.5f}, pitches[] = {60, 62, 64};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(track.notes[i].step, steps[i]) << i;
        EXPECT_EQ(track.notes[i].lengthSteps, lengths[i]) << i;
        EXPECT_EQ(track.notes[i].pitch, pitches[i]) << i;
        EXPECT_EQ(track.notes[i].velocity, 0.7f) << i;
    }
}

TEST(ScoreNotation, MalformedMelodyTokensAreLoggedAndSkipped) {
    LogCapture log;
    synth::Track track;
    // Tokens without a length last 2 steps here. Four are refused, so F4 follows C4 at step 2 and
    // ends at 4.
    float end = AddMelody(track, 0.0f, "C4 X9 D4:0 E4:abc E4:1234 F4", 2.0f);
    ASSERT_EQ(track.notes.size(), 2u);
    EXPECT_EQ(track.notes[1].pitch, 65.0f);
    EXPECT_EQ(track.notes[1].step, 2.0f) << "a skipped token takes no time";
    EXPECT_EQ(end, 4.0f);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("X9"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[3].find("E4:1234"), std::string::npos) << log.lines[3];
}

TEST(ScoreNotation, RhythmsMarkVelocityPerStepAndKeepTimeThroughTypos) {
    LogCapture log;
    synth::Track track;
    // The space takes no step, so o falls on 16 + 4 = 20. The ? is logged but keeps step 21, which
    // leaves the last x on 23.
    AddRhythm(track, 16.0f, "X.x. o?.x", 40.0f, 0.5f);
    ASSERT_EQ(track.notes.size(), 4u);
    const float steps[] = {16, 18, 20, 23}, velocities[] = {1.0f, 0.75f, 0.4f, 0.75f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(track.notes[i].step, steps[i]) << i;
        EXPECT_EQ(track.notes[i].velocity, velocities[i]) << i;
        EXPECT_EQ(track.notes[i].pitch, 40.0f);
        EXPECT_EQ(track.notes[i].lengthSteps, 0.5f);
    }
    EXPECT_EQ(log.lines.size(), 1u);

    synth::Track chords;
    AddChordRhythm(chords, 0.0f, "x.x", {60.0f, 64.0f, 67.0f}, 1.0f);
    EXPECT_EQ(chords.notes.size(), 6u);
    EXPECT_EQ(chords.notes[5].step, 2.0f);
}

TEST(ScoreNotation, ArpeggioCyclesTheOrderAndClimbsPastTheChord) {
    LogCapture log;
    synth::Track track;
    // Slots run every 2 steps from 4 up to 16. Index 3 wraps to the root an octave up, 60 + 12 =
    // 72, and -1 leaves step 12 silent.
    AddArpeggio(track, 4.0f, 12.0f, 2.0f, {60.0f, 64.0f, 67.0f}, {0, 1, 2, 3, -1, 4}, 0.5f, 0.9f);
    std::vector<float> pitches, steps;
    for (const synth::Note& n : track.notes) {
        pitches.push_back(n.pitch);
        steps.push_back(n.step);
        EXPECT_EQ(n.lengthSteps, 1.0f);
    }
    EXPECT_EQ(pitches, (std::vector<float>{60, 64, 67, 72, 76}));
    EXPECT_EQ(steps, (std::vector<float>{4, 6, 8, 10, 14})) << "the bad index keeps its slot silent";
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ScoreNotation, ChordListsSkipBadNames) {
    LogCapture log;
    EXPECT_EQ(Pitches("C4 E4 nope G4"), (std::vector<float>{60, 64, 67}));
    EXPECT_EQ(log.lines.size(), 1u);
    synth::Track track;
    AddChord(track, 3.0f, 5.0f, Pitches("A3 C4"), 0.5f);
    ASSERT_EQ(track.notes.size(), 2u);
    EXPECT_EQ(track.notes[1].pitch, 60.0f);
    EXPECT_EQ(track.notes[1].step, 3.0f);
    EXPECT_EQ(track.notes[1].lengthSteps, 5.0f);
}

}  // namespace
}  // namespace af::sound
