// Ship boss: tense and urgent. A squelchy sixteenth bass ostinato that keeps leaning on the minor
// second, offbeat string stabs, restless drums and, in the second half, a high lead pulling
// against the harmony.
#include "content/sound/MusicScores.h"
#include "content/sound/ScoreNotation.h"

namespace af::sound {

namespace {

constexpr int kBars = 16;
constexpr int kStepsPerBar = 16;
// 16 / 2 = 8 chords, the fixed size of kChords. Parts find a bar's chord as bar / kBarsPerChord,
// so bars 4 and 5 both use entry 2.
constexpr int kBarsPerChord = 2;

struct BossChord {
    const char* strings;
    const char* root;
};

// D minor with a flat sixth and the dominant, and the Neapolitan-ish E flat for extra unease.
const BossChord kChords[kBars / kBarsPerChord] = {
    {"D4 F4 A4", "D2"},  {"D4 F4 A4", "D2"}, {"D4 F4 Bb4", "Bb1"}, {"C#4 E4 A4", "A1"},
    {"D4 F4 A4", "D2"},  {"D4 F4 A4", "D2"}, {"Eb4 G4 Bb4", "Eb2"}, {"C#4 E4 A4", "A1"},
};

synth::Patch AcidBass() {
    synth::Patch p = synth::Patch::Bass();
    p.osc2Mix = 0.25f;
    p.cutoff = 280.0f;
    p.filterEnv = 1900.0f;
    p.filterDecay = 0.06f;
    p.resonance = 2.2f;
    p.drive = 1.0f;
    p.amp = {0.002f, 0.1f, 0.5f, 0.03f, true};
    return p;
}

synth::Patch StringStab() {
    synth::Patch p = synth::Patch::Pad();
    p.amp = {0.005f, 0.15f, 0.25f, 0.12f, true};
    p.cutoff = 1600.0f;
    p.filterEnv = 2200.0f;
    p.filterDecay = 0.1f;
    return p;
}

synth::Patch LowStrings() {
    synth::Patch p = synth::Patch::Pad();
    p.amp = {0.5f, 0.6f, 0.8f, 0.8f, true};
    p.cutoff = 900.0f;
    return p;
}

synth::Patch TenseLead() {
    synth::Patch p = synth::Patch::Lead();
    p.wave2 = synth::Wave::Saw;
    p.detuneCents = 10.0f;
    p.cutoff = 2000.0f;
    p.vibratoCents = 25.0f;
    p.vibratoRate = 6.0f;
    return p;
}

void WriteDrums(synth::Sequencer& seq) {
    synth::Patch kickPatch = synth::Patch::Kick();
    kickPatch.tone = 0.7f;
    synth::Track& kick = seq.AddTrack(kickPatch, 0.9f);
    synth::Track& snare = seq.AddTrack(synth::Patch::Snare(), 0.5f);
    synth::Track& hat = seq.AddTrack(synth::Patch::HiHat(), 0.18f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        // Bars 7 and 15, the last of each half, swap in busier kick and snare patterns that end in
        // four straight hits.
        bool fill = bar % 8 == 7;
        AddRhythm(kick, start, fill ? "X..x ..X. X.X. XXXX" : "X..x ..X. X... ..x.", Pitches("D2")[0]);
        AddRhythm(snare, start, fill ? ".... X..o .oxo xxXX" : ".... X... .... X..o", 57.0f);
        AddRhythm(hat, start, "Xxox Xxox Xxox Xxox", 78.0f);
    }
}

void WriteBass(synth::Sequencer& seq) {
    synth::Track& bass = seq.AddTrack(AcidBass(), 0.42f);
    // Semitones from the root for each step of a bar. On D2 (38) it jumps to 50 on steps 2, 6 and
    // 10, touches 39 on step 13 and drops to 36 on step 15 before the next bar's root.
    static constexpr float kOstinato[16] = {0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 1, 0, -2};
    for (int bar = 0; bar < kBars; ++bar) {
        float root = Pitches(kChords[bar / kBarsPerChord].root)[0];
        // Each note lasts 0.7 of a step, leaving a gap before the next, and the first of every
        // four is accented.
        for (int s = 0; s < 16; ++s)
            bass.notes.push_back({static_cast<float>(bar * kStepsPerBar + s), 0.7f, root + kOstinato[s],
                                  s % 4 == 0 ? 1.0f : 0.7f});
    }
}

void WriteStrings(synth::Sequencer& seq) {
    synth::Track& stabs = seq.AddTrack(StringStab(), 0.1f);
    stabs.echoSteps = 3.0f;
    stabs.echoFeedback = 0.3f;
    stabs.echoMix = 0.3f;
    synth::Track& low = seq.AddTrack(LowStrings(), 0.09f);
    for (int bar = 0; bar < kBars; ++bar) {
        const BossChord& chord = kChords[bar / kBarsPerChord];
        float start = static_cast<float>(bar * kStepsPerBar);
        // The hits fall on steps 2, 5, 8, 11 and 14, three apart, so they keep shifting against
        // the beat; echoSteps is 3 as well.
        AddChordRhythm(stabs, start, "..x. .x.. x..x ..x.", Pitches(chord.strings), 1.0f);
        // The low chord lasts 31 steps, nearly both bars, so it is written only on a chord's first
        // bar; writing it in each would stack overlapping copies.
        if (bar % kBarsPerChord == 0) {
            std::vector<float> lowChord = Pitches(chord.strings);
            for (float& p : lowChord) p -= 12.0f;
            AddChord(low, start, kBarsPerChord * kStepsPerBar - 1.0f, lowChord);
        }
    }
}

void WriteLead(synth::Sequencer& seq) {
    synth::Track& lead = seq.AddTrack(TenseLead(), 0.24f);
    lead.echoSteps = 3.0f;
    lead.echoFeedback = 0.35f;
    lead.echoMix = 0.3f;
    // Tokens without a length take four steps. Each row adds up to 32 steps, one chord, so the
    // four rows cover steps 128 to 256 and the row opening on Eb6 meets the E flat chord at bar
    // 12.
    AddMelody(lead, 8 * kStepsPerBar,
              "D6 A5 F5 A5 Bb5:8 A5:8 "
              "D6 E6 F6 E6 D6:8 C#6:8 "
              "Eb6 D6 Bb5 G5 Eb6:8 D6:8 "
              "C#6 E6 A6:8 G6 F6 E6 C#6",
              4.0f, 0.9f);
}

}  // namespace

synth::Sequencer WriteShipBossScore() {
    synth::Sequencer seq(140.0f, 4, kBars * kStepsPerBar, kMusicSampleRate);
    WriteDrums(seq);
    WriteBass(seq);
    WriteStrings(seq);
    WriteLead(seq);
    return seq;
}

}  // namespace af::sound
