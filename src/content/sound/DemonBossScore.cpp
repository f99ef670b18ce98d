// Demon boss: dark and heavy. Slow half-time drums in a cavern, a distorted low chugging riff in
// E phrygian, a choir-like pad, a tolling bell and a mournful lead in the second half.
#include "content/sound/MusicScores.h"
#include "content/sound/ScoreNotation.h"

namespace af::sound {

namespace {

// Fills a sequencer with an eight-bar loop of 128 steps. Drums, riff and atmosphere play from the
// first bar; the lead joins for the second half. Bass, chug and choir follow the chord table bar
// by bar, while the bell and the melody are written with fixed notes and must be checked by ear
// when a chord changes. The unnamed namespace matters: other scores use the same helper names,
// such as WriteDrums and kBars, and would clash without it.
constexpr int kBars = 8;
constexpr int kStepsPerBar = 16;

struct DemonChord {
    const char* choir;
    const char* root;
};

// The flat second (F) and the tritone (B flat) give the phrygian darkness; B major turns back home.
const DemonChord kProgression[kBars] = {
    {"E3 G3 B3", "E1"}, {"E3 G3 B3", "E1"},  {"F3 A3 C4", "F1"}, {"E3 G3 B3", "E1"},
    {"E3 G3 B3", "E1"}, {"E3 G3 C4", "C2"}, {"F3 Bb3 D4", "Bb1"}, {"F#3 B3 D#4", "B1"},
};

synth::Patch SludgeBass() {
    synth::Patch p = synth::Patch::Bass();
    p.wave2 = synth::Wave::Saw;
    p.osc2Mix = 0.8f;
    // Keeps the second oscillator in the same octave, so the 15 cents of detune are heard as a
    // slow, thick beating.
    p.octave2 = 0.0f;
    p.detuneCents = 15.0f;
    p.cutoff = 450.0f;
    p.filterEnv = 1100.0f;
    p.filterDecay = 0.15f;
    p.drive = 3.0f;
    p.amp = {0.004f, 0.25f, 0.7f, 0.08f, false};
    return p;
}

synth::Patch Chug() {
    // Built on the bass patch, so a change there also alters the chug unless it is one of the
    // three values overridden below.
    synth::Patch p = SludgeBass();
    p.cutoff = 1500.0f;
    p.filterEnv = 1500.0f;
    p.drive = 5.0f;
    return p;
}

synth::Patch Choir() {
    synth::Patch p = synth::Patch::Pad();
    p.wave = synth::Wave::Triangle;
    p.wave2 = synth::Wave::Saw;
    p.osc2Mix = 0.5f;
    p.detuneCents = 16.0f;
    p.noiseMix = 0.05f;
    p.amp = {1.0f, 0.8f, 0.85f, 1.6f, true};
    p.cutoff = 850.0f;
    p.vibratoCents = 8.0f;
    p.vibratoRate = 3.5f;
    return p;
}

synth::Patch Bell() {
    synth::Patch p;
    p.wave = synth::Wave::Sine;
    p.wave2 = synth::Wave::Triangle;
    p.osc2Mix = 0.35f;
    p.octave2 = 1.0f;
    p.detuneCents = 35.0f;  // slightly out of tune overtones ring like a cast bell
    p.amp = {0.003f, 2.6f, 0.0f, 0.5f, true};
    p.cutoff = 2000.0f;
    return p;
}

synth::Patch Mourner() {
    return {.wave = synth::Wave::Square, .wave2 = synth::Wave::Saw, .osc2Mix = 0.4f, .detuneCents = 6.0f,
            .pulseWidth = 0.3f, .amp = {0.06f, 0.3f, 0.75f, 0.5f, true}, .cutoff = 1300.0f, .vibratoCents = 22.0f,
            .vibratoRate = 5.0f, .vibratoDelay = 0.3f};
}

void WriteDrums(synth::Sequencer& seq) {
    synth::Patch kickPatch = synth::Patch::Kick();
    kickPatch.decay = 0.25f;
    kickPatch.tone = 0.7f;
    // This reference is still used after the later AddTrack calls, so the sequencer must not move
    // its tracks when it gains new ones.
    synth::Track& kick = seq.AddTrack(kickPatch, 1.0f);
    synth::Patch snarePatch = synth::Patch::Snare();
    snarePatch.decay = 0.2f;
    snarePatch.tone = 0.35f;
    synth::Track& snare = seq.AddTrack(snarePatch, 0.6f);
    snare.echoSteps = 4.0f;  // a cavern behind the backbeat
    snare.echoFeedback = 0.35f;
    snare.echoMix = 0.35f;
    snare.echoDamping = 1500.0f;
    synth::Patch hatPatch = synth::Patch::HiHat();
    hatPatch.tone = 0.3f;
    hatPatch.decay = 0.05f;
    synth::Track& hat = seq.AddTrack(hatPatch, 0.14f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        // The snare's single backbeat on step 8 gives the half-time feel. Only the last bar breaks
        // the pattern, with kick and snare filling up to the loop point.
        AddRhythm(kick, start, bar == kBars - 1 ? "X.x. ..X. XxXx XXXX" : "X... ..X. x... ....", Pitches("E1")[0]);
        AddRhythm(snare, start, bar == kBars - 1 ? ".... .... X... .xXX" : ".... .... X... ....", 52.0f);
        AddRhythm(hat, start, "x.o. x.o. x.o. x.o.", 72.0f);
    }
}

void WriteRiff(synth::Sequencer& seq) {
    synth::Track& bass = seq.AddTrack(SludgeBass(), 0.42f);
    synth::Track& chug = seq.AddTrack(Chug(), 0.12f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        float root = Pitches(kProgression[bar].root)[0];
        AddRhythm(bass, start, "X.x. X..x X.x. X..x", root, 0.8f);
        // The same pattern as the bass, so both strike together; change the two strings as a pair.
        // Octave plus twelfth makes a bare fifth, E2 and B2 over E1, and with no third it suits
        // major and minor chords alike.
        AddChordRhythm(chug, start, "X.x. X..x X.x. X..x", {root + 12.0f, root + 19.0f}, 0.8f);
    }
}

void WriteAtmosphere(synth::Sequencer& seq) {
    synth::Track& choir = seq.AddTrack(Choir(), 0.13f);
    synth::Track& bell = seq.AddTrack(Bell(), 0.3f);
    bell.echoSteps = 6.0f;
    bell.echoFeedback = 0.4f;
    bell.echoMix = 0.35f;
    bell.echoDamping = 1200.0f;
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        // Held for 15 of the 16 steps, so each chord is let go just before the next begins and the
        // slow release covers the change.
        AddChord(choir, start, kStepsPerBar - 1.0f, Pitches(kProgression[bar].choir));
        // Tolls in bars 0, 2, 4 and 6, and stays on E3 whatever the chord: it rubs a semitone
        // against F in bar 2 and a tritone against B flat in bar 6.
        if (bar % 2 == 0) bell.notes.push_back({start, 2.0f, Pitches("E3")[0], 1.0f});
    }
}

void WriteLead(synth::Sequencer& seq) {
    synth::Track& lead = seq.AddTrack(Mourner(), 0.22f);
    lead.echoSteps = 6.0f;
    lead.echoFeedback = 0.45f;
    lead.echoMix = 0.4f;
    lead.echoDamping = 1500.0f;
    // Starts at step 64. Bare notes last 4 steps, so each line fills one bar (6 + 2 + 4 + 4 = 16)
    // and the melody ends with the loop at 128. The last line spells the B major chord beneath it.
    AddMelody(lead, 4 * kStepsPerBar,
              "B4:6 C5:2 B4:4 G4:4 "
              "E4:8 F4:4 G4:4 "
              "F4:6 G4:2 F4:4 D4:4 "
              "D#4:8 F#4:4 B4:4",
              4.0f, 0.9f);
}

}  // namespace

synth::Sequencer WriteDemonBossScore() {
    synth::Sequencer seq(84.0f, 4, kBars * kStepsPerBar, kMusicSampleRate);
    WriteDrums(seq);
    WriteRiff(seq);
    WriteAtmosphere(seq);
    WriteLead(seq);
    return seq;
}

}  // namespace af::sound
