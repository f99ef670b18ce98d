// Coin rush: bright, fast and cheerful. Major key, bouncing square bass, a high sixteenth
// arpeggio and a chirpy square melody over busy hats: a bonus round against the clock.
#include "content/sound/MusicScores.h"
#include "content/sound/ScoreNotation.h"

namespace af::sound {

namespace {

// Fills a sequencer with a sixteen-bar loop of 256 steps. One writer after another adds its own
// tracks to that sequencer, so they share nothing but the step grid and the chord table. Drums,
// bass and arpeggio run through the whole loop, while the lead enters at bar 4, counting from 0.
// Bass and arpeggio read their notes from the table, but the melody is written out by hand to fit
// it, so a changed chord needs a matching change in the lead.
constexpr int kBars = 16;
constexpr int kStepsPerBar = 16;

struct RushChord {
    const char* tones;  // arpeggio tones, high register
    const char* root;
};

const RushChord kC = {"C5 E5 G5 C6", "C2"};
const RushChord kG = {"B4 D5 G5 B5", "G1"};
const RushChord kAm = {"C5 E5 A5 C6", "A1"};
const RushChord kF = {"C5 F5 A5 C6", "F1"};
const RushChord kEm = {"B4 E5 G5 B5", "E2"};

// One chord per bar; the closing G pulls back to the C that opens the loop.
const RushChord kProgression[kBars] = {kC, kG, kAm, kF, kC, kG, kAm, kF,
                                       kF, kG, kEm, kAm, kF, kG, kC, kG};

synth::Patch SquareBass() {
    synth::Patch p = synth::Patch::Bass();
    p.wave = synth::Wave::Square;
    p.pulseWidth = 0.3f;
    p.osc2Mix = 0.3f;
    p.cutoff = 650.0f;
    p.filterEnv = 2200.0f;
    p.filterDecay = 0.07f;
    p.amp = {0.002f, 0.12f, 0.5f, 0.04f, true};
    return p;
}

synth::Patch ChipArp() {
    synth::Patch p = synth::Patch::Pluck();
    p.pulseWidth = 0.25f;
    p.amp = {0.002f, 0.12f, 0.0f, 0.06f, true};
    p.cutoff = 4200.0f;
    p.filterEnv = 2500.0f;
    return p;
}

synth::Patch ChipLead() {
    // Starts from Patch's own defaults, not from a preset like the two patches above, so edits to
    // the presets do not reach it. Designated initialisers must keep the order in which Patch
    // declares its fields.
    return {.wave = synth::Wave::Square, .wave2 = synth::Wave::Triangle, .osc2Mix = 0.5f, .octave2 = 1.0f,
            .amp = {0.004f, 0.1f, 0.6f, 0.08f, true}, .cutoff = 5000.0f, .vibratoCents = 10.0f, .vibratoRate = 6.5f,
            .vibratoDelay = 0.15f};
}

void WriteDrums(synth::Sequencer& seq) {
    synth::Track& kick = seq.AddTrack(synth::Patch::Kick(), 0.85f);
    synth::Patch snarePatch = synth::Patch::Snare();
    snarePatch.tone = 0.8f;
    synth::Track& snare = seq.AddTrack(snarePatch, 0.45f);
    synth::Patch hatPatch = synth::Patch::HiHat();
    hatPatch.tone = 0.8f;
    hatPatch.decay = 0.025f;
    synth::Track& hat = seq.AddTrack(hatPatch, 0.2f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        // Extra kicks close every fourth bar (3, 7, 11, 15); the snare joins in only at 7 and 15,
        // marking mid-loop and loop end.
        AddRhythm(kick, start, bar % 4 == 3 ? "X... x... X..x x.x." : "X... x... X... x...", Pitches("C2")[0]);
        AddRhythm(snare, start, bar % 8 == 7 ? ".... X... .... Xxxx" : ".... X... .... X...", 60.0f);
        AddRhythm(hat, start, "xoxo xoXo xoxo xoXo", 84.0f);
    }
}

void WriteBassAndArp(synth::Sequencer& seq) {
    synth::Track& bass = seq.AddTrack(SquareBass(), 0.45f);
    synth::Track& arp = seq.AddTrack(ChipArp(), 0.15f);
    arp.echoSteps = 3.0f;
    arp.echoFeedback = 0.25f;
    arp.echoMix = 0.22f;
    // Root, octave, root, octave... with a fifth near the end of each bar to lead on.
    static constexpr float kBassShape[8] = {0, 12, 0, 12, 0, 12, 7, 12};
    // Indexes into a chord's four tones: C major runs C5 E5 G5 C6 G5 C6 E5 G5, twice per bar.
    const std::vector<int> order = {0, 1, 2, 3, 2, 3, 1, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        float root = Pitches(kProgression[bar].root)[0];
        // Eighths lie two steps apart: in bar 1, on G1, the seventh starts at step 16 + 12 = 28
        // and sounds G1 + 7 semitones, D2.
        for (int eighth = 0; eighth < 8; ++eighth)
            bass.notes.push_back({start + 2.0f * eighth, 1.4f, root + kBassShape[eighth], 1.0f});
        AddArpeggio(arp, start, kStepsPerBar, 1.0f, Pitches(kProgression[bar].tones), order, 0.6f,
                    bar < 4 ? 1.0f : 0.75f);
    }
}

void WriteLead(synth::Sequencer& seq) {
    synth::Track& lead = seq.AddTrack(ChipLead(), 0.2f);
    lead.echoSteps = 3.0f;
    lead.echoFeedback = 0.2f;
    lead.echoMix = 0.15f;
    const char* phraseA =
        "E5 G5 C6 G5 E5 G5 C6:4 "
        "D6 B5 G5 B5 D6:4 B5:4 "
        "C6 A5 E5 A5 C6 E6 D6 C6 "
        "A5:4 C6 A5 F5:4 G5:4 ";
    // Bare notes last 2 steps, so each quoted line adds up to 16, one bar. Three calls of four
    // bars, each starting where the last ended, run from step 64 to exactly 256.
    float step = AddMelody(lead, 4 * kStepsPerBar, phraseA, 2.0f, 0.8f);
    step = AddMelody(lead, step,
                     "A5 A5 C6 A5 G5 F5 E5:4 "
                     "D5 G5 B5 D6 B5 G5 A5:4 "
                     "G5 E5 B4 E5 G5 B5 E6:4 "
                     "C6:6 B5 A5:8 ",
                     2.0f, 0.8f);
    AddMelody(lead, step,
              "F5 A5 C6 F6 E6 C6 A5:4 "
              "G5 B5 D6 G6 F6 D6 B5:4 "
              "C6 E6 G6:4 E6 C6 G5:4 "
              "D6:4 B5:4 G5:4 .:4",
              2.0f, 0.8f);
}

}  // namespace

synth::Sequencer WriteCoinRushScore() {
    synth::Sequencer seq(152.0f, 4, kBars * kStepsPerBar, kMusicSampleRate);
    WriteDrums(seq);
    WriteBassAndArp(seq);
    WriteLead(seq);
    return seq;
}

}  // namespace af::sound
