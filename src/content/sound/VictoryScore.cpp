// After a boss: victorious and warm. Brass-like chord fanfares, a trumpet-ish lead, marching
// snare with rolls into each phrase, and bells sparkling over the second half.
#include "content/sound/MusicScores.h"
#include "content/sound/ScoreNotation.h"

namespace af::sound {

namespace {

// Twelve bars of 16 steps make 192. The chord lengths in kProgression (ten of 16 and four of 8)
// and the lead melody each add up to the same 192, so a change to the bar count has to be made in
// all three.
constexpr int kBars = 12;
constexpr int kStepsPerBar = 16;

// One chord and its length in steps. Both strings are parsed by Pitches; only the first note of
// root is used, so it must name at least one.
struct VictoryChord {
    const char* brass;
    const char* root;
    int steps;
};

// Twelve bars in C major; the last two bars split their chords to turn back to the top.
const VictoryChord kProgression[] = {
    {"C4 E4 G4", "C2", 16}, {"C4 F4 A4", "F1", 16}, {"B3 D4 G4", "G1", 16}, {"C4 E4 G4", "C2", 16},
    {"C4 E4 A4", "A1", 16}, {"C4 F4 A4", "F1", 16}, {"B3 D4 G4", "G1", 16}, {"C4 E4 G4", "C2", 16},
    {"C4 F4 A4", "F1", 16}, {"B3 D4 G4", "G1", 16}, {"B3 E4 G4", "E2", 8},  {"C4 E4 A4", "A1", 8},
    {"C4 F4 A4", "F1", 8},  {"B3 D4 G4", "G1", 8},
};

// Two saws a few cents apart beat slowly against each other, which thickens the held chords.
synth::Patch Brass() {
    return {.wave = synth::Wave::Saw, .wave2 = synth::Wave::Saw, .osc2Mix = 0.9f, .detuneCents = 8.0f,
            .amp = {0.04f, 0.3f, 0.75f, 0.25f, true}, .cutoff = 1100.0f, .filterEnv = 2600.0f, .filterDecay = 0.25f};
}

synth::Patch Trumpet() {
    // Starts from the shared Lead preset, so a field not set below follows any change to that
    // preset.
    synth::Patch p = synth::Patch::Lead();
    p.wave2 = synth::Wave::Saw;
    p.osc2Mix = 0.4f;
    p.detuneCents = 4.0f;
    p.amp = {0.03f, 0.2f, 0.8f, 0.12f, true};
    p.cutoff = 1500.0f;
    p.filterEnv = 3000.0f;
    p.filterDecay = 0.15f;
    p.vibratoCents = 16.0f;
    p.vibratoRate = 5.5f;
    return p;
}

synth::Patch Glockenspiel() {
    return {.wave = synth::Wave::Sine, .wave2 = synth::Wave::Sine, .osc2Mix = 0.25f, .octave2 = 2.0f,
            .amp = {0.002f, 0.5f, 0.0f, 0.3f, true}, .cutoff = 6000.0f};
}

// The Track references are held while further tracks are added, so this relies on Sequencer
// keeping its existing tracks in place when it grows. WriteHarmony relies on the same.
void WriteDrums(synth::Sequencer& seq) {
    synth::Track& kick = seq.AddTrack(synth::Patch::Kick(), 0.85f);
    synth::Patch snarePatch = synth::Patch::Snare();
    snarePatch.tone = 0.7f;
    snarePatch.decay = 0.08f;
    synth::Track& snare = seq.AddTrack(snarePatch, 0.45f);
    synth::Track& hat = seq.AddTrack(synth::Patch::HiHat(), 0.16f);
    synth::Patch crashPatch = synth::Patch::HiHat();
    crashPatch.decay = 0.45f;
    crashPatch.tone = 0.85f;
    synth::Track& crash = seq.AddTrack(crashPatch, 0.22f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        // Counting from 0, bars 3, 7 and 11 close the four-bar phrases and get the roll; the crash
        // below then marks bars 0, 4 and 8, where the phrases begin.
        bool roll = bar % 4 == 3;
        AddRhythm(kick, start, "X... ..x. X... ..x.", Pitches("C2")[0]);
        AddRhythm(snare, start, roll ? ".... X..o XoxoXxXX" : "..o. X..o ..o. X...", 58.0f);
        AddRhythm(hat, start, "x.x. x.x. x.x. x.x.", 82.0f);
        if (bar % 4 == 0) AddRhythm(crash, start, "X", 84.0f);
    }
}

void WriteHarmony(synth::Sequencer& seq) {
    synth::Track& brass = seq.AddTrack(Brass(), 0.12f);
    synth::Track& bass = seq.AddTrack(synth::Patch::Bass(), 0.45f);
    synth::Track& bells = seq.AddTrack(Glockenspiel(), 0.12f);
    bells.echoSteps = 3.0f;
    bells.echoFeedback = 0.3f;
    bells.echoMix = 0.3f;
    // Positions within the chord, up and back down. The chords have three notes, so position 3
    // lies one past the last and depends on how AddArpeggio treats it.
    const std::vector<int> order = {0, 1, 2, 3, 2, 1, 2, 3};
    float step = 0.0f;
    for (const VictoryChord& chord : kProgression) {
        std::vector<float> tones = Pitches(chord.brass);
        float root = Pitches(chord.root)[0];
        // Fanfare rhythm: three pushes, then the chord held.
        AddChordRhythm(brass, step, chord.steps == 16 ? "X..x ..x." : "X..x", tones, 2.5f);
        // The held chord fills the rest of the slot less half a step: 8 + 7.5 = 15.5 of 16, or 4 +
        // 3.5 = 7.5 of 8. The gap parts it from the next chord's first push.
        if (chord.steps == 16) AddChord(brass, step + 8.0f, 7.5f, tones);
        else AddChord(brass, step + 4.0f, 3.5f, tones);
        // March bass: the root on beats one and three, the fifth on two and four.
        for (float s = 0.0f; s < static_cast<float>(chord.steps); s += 4.0f)
            bass.notes.push_back({step + s, 3.2f, root + (static_cast<int>(s) % 8 == 4 ? 7.0f : 0.0f), 1.0f});
        // Step 64 is the start of the fifth bar, so the bells play over the last eight bars.
        if (step >= 4 * kStepsPerBar) {
            // Raises the notes by 24 semitones, two octaves, so C4 becomes C6. This changes tones
            // in place and so must stay after the brass has used them.
            for (float& t : tones) t += 24.0f;
            AddArpeggio(bells, step, static_cast<float>(chord.steps), 2.0f, tones, order, 0.8f, 0.8f);
        }
        // The running position is the sum of the lengths so far, so changing one chord's length
        // moves every chord after it.
        step += static_cast<float>(chord.steps);
    }
}

void WriteLead(synth::Sequencer& seq) {
    synth::Track& lead = seq.AddTrack(Trumpet(), 0.25f);
    lead.echoSteps = 6.0f;
    lead.echoFeedback = 0.25f;
    lead.echoMix = 0.22f;
    // One string per bar, each adding up to 16 steps: the first is 2 + 1 + 1 + 8 + 4. The literals
    // join into one, so the space ending each line is needed; without it "E5:4" and "F5:3" would
    // run together.
    AddMelody(lead, 0,
              "G4:2 G4:1 G4:1 C5:8 E5:4 "
              "F5:3 E5:1 D5:4 C5:4 A4:4 "
              "B4:2 B4:1 B4:1 D5:4 G5:8 "
              "E5:12 .:4 "
              "E5:2 E5:1 E5:1 A5:8 G5:4 "
              "F5:3 E5:1 F5:4 A5:4 C6:4 "
              "B5:3 A5:1 G5:4 D5:4 B4:4 "
              "C5:12 .:4 "
              "A5:4 G5:2 F5:2 C6:8 "
              "B5:4 A5:2 G5:2 D6:8 "
              "E6:4 D6:2 B5:2 C6:8 "
              "A5:4 C6:4 D6:4 B5:4",
              4.0f, 0.9f);
}

}  // namespace

// Each writer adds its own tracks and counts from step 0, so the parts line up only because all of
// them keep to the same 192 steps.
synth::Sequencer WriteVictoryScore() {
    synth::Sequencer seq(112.0f, 4, kBars * kStepsPerBar, kMusicSampleRate);
    WriteDrums(seq);
    WriteHarmony(seq);
    WriteLead(seq);
    return seq;
}

}  // namespace af::sound
