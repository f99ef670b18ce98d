// Instrument voices and the step sequencer that turns notes into seamless loops.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"

namespace af::synth {
namespace {

// Follows a sound from note number to finished loop: pitch to frequency, single notes rendered
// from patches, then tracks laid on a grid of steps. Several sequencer tests rebuild the expected
// loop from RenderNote or an ordinary Echo and compare sample by sample, so both routes must stay
// in agreement. They rely on rendering being repeatable for equal inputs and seed. Tracks get
// their notes and echo or pump settings before RenderLoop runs.
TEST(SynthPitch, MidiNotesMapToFrequencies) {
    // Twelve notes double the frequency, counted from 69 at 440 Hz: note 60 gives 440 * 2^(-9/12)
    // = 261.626. The 69.5 case shows that fractions of a note count too.
    for (auto [note, hz] : {std::pair{69.0f, 440.0f}, std::pair{81.0f, 880.0f}, std::pair{57.0f, 220.0f},
                            std::pair{60.0f, 261.626f}, std::pair{69.5f, 452.893f}})
        EXPECT_NEAR(MidiToHz(note), hz, 0.01f) << note;
}

struct VoiceCase {
    const char* name;
    Patch patch;
};

std::vector<VoiceCase> Voices() {
    return {{"bass", Patch::Bass()},   {"lead", Patch::Lead()},   {"pad", Patch::Pad()},      {"pluck", Patch::Pluck()},
            {"kick", Patch::Kick()},   {"snare", Patch::Snare()}, {"hi-hat", Patch::HiHat()}};
}

TEST(SynthRenderNote, EveryVoiceIsRepeatableAudibleAndStartsAndEndsAtRest) {
    for (const VoiceCase& v : Voices()) {
        SCOPED_TRACE(v.name);
        Buffer note = RenderNote(v.patch, 45.0f, 0.3f, 22050.0f, 11);
        ASSERT_GT(note.size(), 100u);
        EXPECT_EQ(note, RenderNote(v.patch, 45.0f, 0.3f, 22050.0f, 11));
        EXPECT_EQ(note.front(), 0.0f);
        EXPECT_LT(std::fabs(note.back()), 1e-3f);
        EXPECT_GT(Rms(note), 0.01f);
        for (float x : note) ASSERT_TRUE(std::isfinite(x));
        // Only for tone voices is the length tied to the amplitude envelope: the held time plus
        // the release, to within 2 ms.
        if (v.patch.voice == Voice::Tone) {
            EXPECT_NEAR(static_cast<float>(note.size()) / 22050.0f, v.patch.amp.Duration(0.3f), 0.002f);
        }
    }
}

TEST(SynthRenderNote, NoisyDrumsDependOnTheSeed) {
    for (const Patch& p : {Patch::Snare(), Patch::HiHat()})
        EXPECT_NE(RenderNote(p, 60.0f, 0.1f, 22050.0f, 1), RenderNote(p, 60.0f, 0.1f, 22050.0f, 2));
}

TEST(SynthRenderNote, ToneSoundsAtTheNotesPitch) {
    Patch sine;
    sine.wave = Wave::Sine;
    // The cutoff sits far above the 440 Hz tone, and the envelope below has full sustain, so the
    // filter and level leave the crossings alone.
    sine.cutoff = 10000.0f;
    sine.amp = {0.01f, 0.0f, 1.0f, 0.01f, false};
    Buffer note = RenderNote(sine, 69.0f, 1.0f, 44100.0f, 1);
    int crossings = 0;
    // Counting starts 0.1 s in, well past the 0.01 s attack, and covers 22050 samples: 440 * 0.5 =
    // 220 cycles.
    for (size_t i = 4411; i < 4410 + 44100 / 2; ++i) crossings += note[i - 1] < 0.0f && note[i] >= 0.0f;
    EXPECT_NEAR(crossings, 220, 1);  // half a second of A4
}

TEST(SynthRenderNote, UnusableSampleRateGivesNothing) {
    EXPECT_TRUE(RenderNote(Patch::Lead(), 60.0f, 0.5f, 0.0f, 1).empty());
    EXPECT_TRUE(RenderNote(Patch::Kick(), 60.0f, 0.5f, -5.0f, 1).empty());
}

TEST(SynthSequencer, StepsMapOntoTheLoop) {
    Sequencer seq(120.0f, 4, 16, 1000.0f);  // a step is 0.125 s = 125 samples
    EXPECT_FLOAT_EQ(seq.StepSeconds(), 0.125f);
    EXPECT_EQ(seq.LoopSamples(), 2000u);
    EXPECT_EQ(seq.StepToSample(4.0f), 500u);
    // Steps wrap round the loop in both directions: 17 is step 1, at sample 125, and -1 is step
    // 15, at 15 * 125 = 1875.
    EXPECT_EQ(seq.StepToSample(17.0f), 125u);
    EXPECT_EQ(seq.StepToSample(-1.0f), 1875u);
    Sequencer fallback(0.0f, 0, 0, 0.0f);  // nonsense settings fall back to usable ones
    EXPECT_GT(fallback.LoopSamples(), 0u);
}

TEST(SynthSequencer, LoopIsTheNotesFoldedOntoItsLength) {
    // A note starting on the last step rings past the end; its tail must come back at the start.
    const float rate = 8000.0f;
    Sequencer seq(120.0f, 4, 16, rate);
    Patch pad = Patch::Pad();
    // A step is 1000 samples here, so the note on step 15 is let go right at the loop's end and
    // its 0.6 s release, 4800 samples, has to fold onto the start.
    pad.amp = {0.05f, 0.1f, 0.8f, 0.6f, false};
    Track& track = seq.AddTrack(pad, 0.5f);
    track.notes.push_back({15.0f, 1.0f, 57.0f, 1.0f});
    track.notes.push_back({3.0f, 2.0f, 64.0f, 0.5f});
    Buffer loop = seq.RenderLoop();
    ASSERT_EQ(loop.size(), seq.LoopSamples());

    Buffer expected(loop.size(), 0.0f);
    for (const Note& n : track.notes) {
        // The held time is rounded to whole samples before rendering, because an unrounded one
        // could shift the release and break the sample-by-sample match.
        float gate = static_cast<float>(SecondsToSamples(n.lengthSteps * seq.StepSeconds(), rate)) / rate;
        Buffer rendered = RenderNote(pad, n.pitch, gate, rate, 0);
        for (size_t i = 0; i < rendered.size(); ++i)
            expected[(seq.StepToSample(n.step) + i) % loop.size()] += 0.5f * n.velocity * rendered[i];
    }
    // Nothing else sounds in these 500 samples, since the other note starts at step 3. Without
    // this check two silent starts would also agree.
    ASSERT_GT(Rms(Buffer(loop.begin(), loop.begin() + 500)), 0.01f);  // the first note's tail
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_NEAR(loop[i], expected[i], 1e-6f) << i;
}

TEST(SynthSequencer, EqualNotesSoundAlikeAndVelocityOnlyScales) {
    const float rate = 8000.0f;
    Sequencer seq(120.0f, 4, 32, rate);
    Track& kick = seq.AddTrack(Patch::Kick());
    kick.notes.push_back({0.0f, 1.0f, 40.0f, 1.0f});
    kick.notes.push_back({16.0f, 1.0f, 40.0f, 0.25f});
    Buffer loop = seq.RenderLoop();
    size_t half = seq.StepToSample(16.0f);
    // Both kicks have the same pitch and length, so the second must be the first at a quarter of
    // the level, noise included.
    for (size_t i = 0; i < 1000; ++i) ASSERT_NEAR(loop[half + i], 0.25f * loop[i], 1e-6f) << i;
    // Rendering again must give the same samples, so RenderLoop may not leave anything behind that
    // alters the next run.
    EXPECT_EQ(loop, seq.RenderLoop());
}

TEST(SynthSequencer, EchoedTrackLoopsAsIfPlayedForever) {
    const float rate = 8000.0f;
    Sequencer seq(120.0f, 4, 16, rate);
    Track& pluck = seq.AddTrack(Patch::Pluck());
    pluck.notes.push_back({12.0f, 1.0f, 72.0f, 1.0f});
    pluck.echoSteps = 3.0f;
    pluck.echoFeedback = 0.5f;
    pluck.echoMix = 0.6f;
    Buffer loop = seq.RenderLoop();

    // The dry loop played ten times through an ordinary echo settles to the same thing.
    Sequencer drySeq(120.0f, 4, 16, rate);
    Track& dry = drySeq.AddTrack(Patch::Pluck());
    dry.notes = pluck.notes;
    Buffer once = drySeq.RenderLoop();
    // Damping is taken from the track so that both echoes dull their repeats alike.
    Echo echo(3.0f * seq.StepSeconds(), 0.5f, 0.6f, rate, pluck.echoDamping);
    Buffer last(once.size());
    // Each lap overwrites the one before, so only the tenth is compared. A lap holds more than
    // five repeats at a feedback of 0.5, so by then the silent start has faded far below the
    // tolerance.
    for (int lap = 0; lap < 10; ++lap)
        for (size_t i = 0; i < once.size(); ++i) last[i] = echo.Process(once[i]);
    for (size_t i = 0; i < loop.size(); ++i) ASSERT_NEAR(loop[i], last[i], 1e-3f) << i;
    // The note on step 12 repeats three steps later, on step 15. Looking 40 samples, or 5 ms,
    // further in avoids the note's silent first sample.
    EXPECT_GT(std::fabs(loop[seq.StepToSample(15.0f) + 40]), 0.0f);
}

TEST(SynthSequencer, PumpDucksRightAfterEachBeat) {
    const float rate = 8000.0f;
    Sequencer seq(120.0f, 4, 16, rate);
    Patch organ;
    organ.wave = Wave::Square;
    organ.amp = {0.01f, 0.0f, 1.0f, 0.01f, false};
    Track& track = seq.AddTrack(organ);
    // The note is held for all 16 steps at full sustain, so a change in level between the two
    // windows comes from the pump.
    track.notes.push_back({0.0f, 16.0f, 60.0f, 1.0f});
    track.pumpDepth = 0.8f;
    Buffer loop = seq.RenderLoop();
    // A beat is four steps, 4000 samples. Measuring around the second and third beats keeps clear
    // of the loop's seam, where the attack and the folded release overlap.
    size_t beat = seq.StepToSample(4.0f);
    Buffer justAfter(loop.begin() + beat + 80, loop.begin() + beat + 240);    // 10 to 30 ms after
    Buffer justBefore(loop.begin() + 2 * beat - 240, loop.begin() + 2 * beat - 80);
    EXPECT_LT(Rms(justAfter), 0.5f * Rms(justBefore));
}

}  // namespace
}  // namespace af::synth
