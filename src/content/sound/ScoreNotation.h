#pragma once
// A compact way to write music for the step sequencer: pitches by name ("C4", "F#3", "Bb2"),
// melodies as "pitch:steps" tokens and rhythms as one character per step. Malformed tokens are
// logged and skipped, so a typo costs a note, never the game.
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"

namespace af::sound {

// MIDI number of a note name: letter, optional '#' or 'b', octave (C4 = 60). False if malformed.
bool ParsePitch(std::string_view name, float& pitch);
// Space-separated note names.
std::vector<float> Pitches(std::string_view names);

// Tokens "pitch" or "pitch:steps", "." or ".:steps" for a rest; a token without ":steps" lasts
// defaultSteps. Each note is held for `gate` of its slot. Returns the step after the last token.
float AddMelody(synth::Track& track, float startStep, std::string_view melody, float defaultSteps,
                float gate = 0.9f, float velocity = 1.0f);

// One character per step: 'X' accent, 'x' normal, 'o' soft, '.' rest; spaces are ignored so bars
// can be spaced out. Every hit plays `pitch` for lengthSteps.
void AddRhythm(synth::Track& track, float startStep, std::string_view pattern, float pitch,
               float lengthSteps = 1.0f);

// As AddRhythm, but each hit sounds every pitch given.
void AddChordRhythm(synth::Track& track, float startStep, std::string_view pattern,
                    const std::vector<float>& pitches, float lengthSteps);

void AddChord(synth::Track& track, float step, float lengthSteps, const std::vector<float>& pitches,
              float velocity = 1.0f);

// Cycles through `pitches` by `order` (indexes into pitches), one note every `rate` steps.
void AddArpeggio(synth::Track& track, float startStep, float steps, float rate,
                 const std::vector<float>& pitches, const std::vector<int>& order, float gate,
                 float velocity = 1.0f);

}  // namespace af::sound
