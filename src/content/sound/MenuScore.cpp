// Menu: slow, spacious and calm. Long pad chords, a sine-like lead drifting over them, a soft
// bell arpeggio dissolving in echoes, and only a heartbeat of percussion.
#include "content/sound/MusicScores.h"
#include "content/sound/ScoreNotation.h"

namespace af::sound {

namespace {

constexpr int kBars = 8;
constexpr int kStepsPerBar = 16;
// Two bars per chord gives 8 / 2 = 4 chords, which must not exceed the entries in kChords, as the
// harmony loop indexes it without a check.
constexpr int kBarsPerChord = 2;

// The arp is its own spelling, not simply the pad an octave up: in the last two chords the pad
// starts on G while the arp starts on the root. It needs five names, since the bell order reaches
// index 4 and a shorter list would wrap.
struct MenuChord {
    const char* pad;
    const char* bass;
    const char* arp;
};

// Am9, Fmaj7, Cmaj9, Em11: all inside A minor, no tension, nothing resolving too firmly.
const MenuChord kChords[] = {
    {"A3 C4 E4 G4 B4", "A1", "A4 C5 E5 G5 B5"},
    {"F3 A3 C4 E4 G4", "F1", "F4 A4 C5 E5 G5"},
    {"G3 C4 E4 B4 D5", "C2", "C5 E5 G5 B5 D6"},
    {"G3 B3 D4 E4 A4", "E1", "E4 G4 B4 D5 A5"},
};

synth::Patch MenuPad() {
    synth::Patch p = synth::Patch::Pad();
    p.amp = {1.4f, 1.0f, 0.85f, 2.4f, true};
    p.cutoff = 1100.0f;
    p.detuneCents = 9.0f;
    p.noiseMix = 0.03f;
    return p;
}

// Built from named fields instead of a stock patch: whatever is not listed keeps the Patch
// default, and the fields must stay in declaration order to compile.
synth::Patch MenuBass() {
    return {.wave = synth::Wave::Sine, .wave2 = synth::Wave::Triangle, .osc2Mix = 0.15f,
            .amp = {0.4f, 0.5f, 0.8f, 1.2f, true}, .cutoff = 700.0f};
}

synth::Patch MenuBell() {
    return {.wave = synth::Wave::Triangle, .wave2 = synth::Wave::Sine, .osc2Mix = 0.45f, .octave2 = 1.0f,
            .amp = {0.004f, 0.7f, 0.0f, 0.4f, true}, .cutoff = 2600.0f};
}

synth::Patch MenuLead() {
    return {.wave = synth::Wave::Sine, .wave2 = synth::Wave::Triangle, .osc2Mix = 0.3f,
            .amp = {0.12f, 0.4f, 0.7f, 0.8f, true}, .cutoff = 2400.0f, .vibratoCents = 14.0f, .vibratoRate = 4.5f,
            .vibratoDelay = 0.35f};
}

void WriteHarmony(synth::Sequencer& seq) {
    synth::Track& pad = seq.AddTrack(MenuPad(), 0.2f);
    synth::Track& bass = seq.AddTrack(MenuBass(), 0.5f);
    synth::Track& bell = seq.AddTrack(MenuBell(), 0.16f);
    bell.echoSteps = 3.0f;  // dotted eighth
    bell.echoFeedback = 0.55f;
    bell.echoMix = 0.6f;
    bell.echoDamping = 2200.0f;
    // With a note every two steps, a 32-step chord holds 16 notes, two passes of this order. The
    // first chord gives A4 E5 B5 G5 C5 G5 B5 E5.
    const std::vector<int> order = {0, 2, 4, 3, 1, 3, 4, 2};
    const float chordSteps = kBarsPerChord * kStepsPerBar;
    for (int c = 0; c < kBars / kBarsPerChord; ++c) {
        float start = static_cast<float>(c) * chordSteps;
        AddChord(pad, start, chordSteps - 1.0f, Pitches(kChords[c].pad));
        AddChord(bass, start, chordSteps - 2.0f, Pitches(kChords[c].bass));
        AddArpeggio(bell, start, chordSteps, 2.0f, Pitches(kChords[c].arp), order, 0.8f, 0.8f);
    }
}

void WriteLead(synth::Sequencer& seq) {
    synth::Track& lead = seq.AddTrack(MenuLead(), 0.22f);
    lead.echoSteps = 6.0f;
    lead.echoFeedback = 0.45f;
    lead.echoMix = 0.4f;
    lead.echoDamping = 1800.0f;
    // Each row adds up to 32 steps, one chord, and the four rows fill the 128-step loop. The space
    // closing a row is needed: the literals are joined, and D5:4A4:12 would be rejected as one bad
    // token, losing 16 steps.
    AddMelody(lead, 0, "E5:6 D5:2 C5:8 B4:8 C5:4 D5:4 "
                       "A4:12 C5:4 G4:16 "
                       "E5:6 D5:2 E5:8 G5:8 E5:8 "
                       "D5:8 E5:4 D5:4 B4:16", 4.0f, 0.92f);
}

void WritePulse(synth::Sequencer& seq) {
    synth::Patch kickPatch = synth::Patch::Kick();
    kickPatch.decay = 0.28f;
    kickPatch.tone = 0.15f;
    synth::Track& kick = seq.AddTrack(kickPatch, 0.5f);
    synth::Patch shakerPatch = synth::Patch::HiHat();
    shakerPatch.tone = 0.9f;
    shakerPatch.decay = 0.04f;
    synth::Track& shaker = seq.AddTrack(shakerPatch, 0.07f);
    for (int bar = 0; bar < kBars; ++bar) {
        float start = static_cast<float>(bar * kStepsPerBar);
        // The single kick falls on step 0 and the shaker on steps 2, 6, 10 and 14, so the two
        // never coincide.
        AddRhythm(kick, start, "x... .... .... ....", Pitches("A1")[0]);
        AddRhythm(shaker, start, "..x. ..o. ..x. ..o.", 90.0f);
    }
}

}  // namespace

synth::Sequencer WriteMenuScore() {
    synth::Sequencer seq(72.0f, 4, kBars * kStepsPerBar, kMusicSampleRate);
    WriteHarmony(seq);
    WriteLead(seq);
    WritePulse(seq);
    return seq;
}

}  // namespace af::sound
