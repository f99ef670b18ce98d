// Gameplay: driving synthwave. Four-on-the-floor kick, octave-jumping eighth bass, a pad that
// pumps against the kick, a sixteenth pluck arpeggio and, in the second half, a singing saw lead.
#include "content/sound/MusicScores.h"
#include "content/sound/ScoreNotation.h"

namespace af::sound {

namespace {

constexpr int kBars = 16;
constexpr int kStepsPerBar = 16;

struct GameplayChord {
    const char* pad;
    const char* root;  // lowest bass note; the bass jumps to the octave above
};

const GameplayChord kAm = {"A3 C4 E4", "A1"};
const GameplayChord kF = {"F3 A3 C4", "F1"};
const GameplayChord kC = {"G3 C4 E4", "C2"};
const GameplayChord kG = {"G3 B3 D4", "G1"};
const GameplayChord kEm = {"G3 B3 E4", "E1"};

// One chord per bar, indexed directly by bar number. The size is fixed at kBars, so a missing
// entry would still compile but leave null strings for Pitches to read.
const GameplayChord kProgression[kBars] = {kAm, kF, kC, kG, kAm, kF, kC, kG,
                                           kF,  kG, kEm, kAm, kF, kG, kC, kG};

synth::Patch PumpPad() {
    synth::Patch p = synth::Patch::Pad();
    p.amp = {0.15f, 0.4f, 0.8f, 0.5f, true};
    p.cutoff = 2200.0f;
    p.detuneCents = 14.0f;
    return p;
}

synth::Patch SawLead() {
    synth::Patch p = synth::Patch::Lead();
    p.cutoff = 2400.0f;
    p.filterEnv = 2500.0f;
    p.vibratoCents = 20.0f;
    return p;
}

// The kick, snare and hat references are used after later AddTrack calls, so this relies on the
// sequencer keeping existing tracks in place as it grows.
void WriteDrums(synth::Sequencer& seq) {
    synth::Track& kick = seq.AddTrack(synth::Patch::Kick(), 0.95f);
    synth::Patch snarePatch = synth::Patch::Snare();
    snarePatch.decay = 0.12f;
    snarePatch.tone = 0.65f;
    synth::Track& snare = seq.AddTrack(snarePatch, 0.5f);
    snare.echoSteps = 3.0f;  // a short gated-room smear, the genre's big snare
    snare.echoFeedback = 0.2f;
    snare.echoMix = 0.25f;
    synth::Track& hat = seq.AddTrack(synth::Patch::HiHat(), 0.22f);
    synth::Patch openPatch = synth::Patch::HiHat();
    openPatch.decay = 0.11f;
    synth::Track& open = seq.AddTrack(openPatch, 0.13f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        AddRhythm(kick, start, "X... x... X... x...", Pitches("A1")[0]);
        // Every fourth bar (3, 7, 11, 15) adds two hits on steps 14 and 15, at velocities 0.75 and
        // 0.4, leading into the next bar.
        AddRhythm(snare, start, bar % 4 == 3 ? ".... X... .... X.xo" : ".... X... .... X...", 55.0f);
        AddRhythm(hat, start, "o.x. o.x. o.x. o.xo", 80.0f);
        if (bar >= 8) AddRhythm(open, start, "..x. ..x. ..x. ..x.", 82.0f);
    }
}

void WriteBassAndPad(synth::Sequencer& seq) {
    synth::Track& bass = seq.AddTrack(synth::Patch::Bass(), 0.5f);
    bass.pumpDepth = 0.3f;
    synth::Track& pad = seq.AddTrack(PumpPad(), 0.13f);
    pad.pumpDepth = 0.65f;
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        float root = Pitches(kProgression[bar].root)[0];
        // Eight notes two steps apart, each 1.6 steps long so a short gap separates them. Over Am
        // the root A1 is 33, so the bar alternates 33 and 45, the upper note at 0.8 velocity.
        for (int eighth = 0; eighth < 8; ++eighth)
            bass.notes.push_back({start + 2.0f * eighth, 1.6f, root + (eighth % 2 ? 12.0f : 0.0f),
                                  eighth % 2 ? 0.8f : 1.0f});
        AddChord(pad, start, kStepsPerBar - 0.5f, Pitches(kProgression[bar].pad));
    }
}

void WriteArpeggio(synth::Sequencer& seq) {
    synth::Track& arp = seq.AddTrack(synth::Patch::Pluck(), 0.17f);
    arp.echoSteps = 3.0f;
    arp.echoFeedback = 0.35f;
    arp.echoMix = 0.3f;
    // Index 3 goes one past a three-note chord, and AddArpeggio turns it into the first note an
    // octave up. Over Am, raised to 69 72 76, one pass plays 69 72 76 81 76 72 69 72.
    const std::vector<int> order = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 4; bar < kBars; ++bar) {
        std::vector<float> chord = Pitches(kProgression[bar].pad);
        for (float& p : chord) p += 12.0f;
        // Up to bar 7 the notes are two steps apart, so a bar holds one pass of order; from bar 8
        // they are one step apart and it holds two.
        AddArpeggio(arp, static_cast<float>(bar * kStepsPerBar), kStepsPerBar, bar < 8 ? 2.0f : 1.0f,
                    chord, order, 0.7f, 0.9f);
    }
}

void WriteLead(synth::Sequencer& seq) {
    synth::Track& lead = seq.AddTrack(SawLead(), 0.26f);
    lead.echoSteps = 6.0f;
    lead.echoFeedback = 0.3f;
    lead.echoMix = 0.28f;
    // Starts at step 128. Each row adds up to 16 steps, one bar, so the eight rows end at step 256
    // with the loop. A changed length must be balanced within its row, or later notes drift off
    // their chords.
    AddMelody(lead, 8 * kStepsPerBar,
              "A4:3 C5:3 F5:4 E5:2 C5:4 "
              "D5:3 B4:3 G4:4 .:2 D5:4 "
              "E5:3 G5:3 B5:4 A5:2 G5:2 E5:2 "
              "A5:10 .:2 E5:2 G5:2 "
              "A5:3 G5:3 F5:4 E5:2 C5:4 "
              "D5:3 E5:3 G5:4 .:2 B4:4 "
              "C5:3 E5:3 G5:4 E5:2 D5:4 "
              "B4:3 D5:3 G5:6 .:4",
              2.0f, 0.88f);
}

}  // namespace

synth::Sequencer WriteGameplayScore() {
    synth::Sequencer seq(124.0f, 4, kBars * kStepsPerBar, kMusicSampleRate);
    WriteDrums(seq);
    WriteBassAndPad(seq);
    WriteArpeggio(seq);
    WriteLead(seq);
    return seq;
}

}  // namespace af::sound
