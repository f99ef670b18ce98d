/*
 * Turns short text notation into timed notes on a sequencer track. The text is split at spaces,
 * each word is parsed into a pitch or a length, and the Add functions append notes holding a start
 * step, a length in steps, a pitch and a velocity. They only append, so several calls can fill one
 * track. Bad input is logged and skipped, but the cost differs: a bad melody token takes no time
 * and pulls later notes earlier, while a bad rhythm character or negative arpeggio index still
 * uses up its slot.
 */
#include "content/sound/ScoreNotation.h"

#include <cctype>
#include <string>

#include "platform/core/Debug.h"

namespace af::sound {

namespace {

// The words are views into text, so they are valid only while its storage lives. Only the space
// separates words; a tab stays inside one.
std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

void ReportBadToken(std::string_view what, std::string_view token) {
    Debug::Log("Sound score: skipped malformed " + std::string(what) + " \"" + std::string(token) + "\"");
}

// Accepts whole numbers from 1 to 999; the three-character limit also keeps value from
// overflowing. On a zero, steps has already been overwritten, so a caller must not use it when
// this returns false.
bool ParseSteps(std::string_view text, float& steps) {
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    steps = static_cast<float>(value);
    return value > 0;
}

// Zero means both a rest and an unknown character, so the caller has to test for '.' itself.
float HitVelocity(char c) {
    switch (c) {
        case 'X': return 1.0f;
        case 'x': return 0.75f;
        case 'o': return 0.4f;
        default: return 0.0f;
    }
}

}  // namespace

// C4 gives 12 * (4 + 1) + 0 = 60 and Bb2 gives 12 * (2 + 1) + 11 - 1 = 46. The octave is a single
// digit, and pitch is written only on success.
bool ParsePitch(std::string_view name, float& pitch) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int note = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') note += name[i++] == '#' ? 1 : -1;
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    pitch = static_cast<float>(12 * (name[i] - '0' + 1) + note);
    return true;
}

std::vector<float> Pitches(std::string_view names) {
    std::vector<float> pitches;
    for (std::string_view word : SplitWords(names)) {
        float pitch = 0.0f;
        if (ParsePitch(word, pitch)) pitches.push_back(pitch);
        else ReportBadToken("pitch", word);
    }
    return pitches;
}

float AddMelody(synth::Track& track, float startStep, std::string_view melody, float defaultSteps,
                float gate, float velocity) {
    float step = startStep;
    for (std::string_view token : SplitWords(melody)) {
        size_t colon = token.find(':');
        std::string_view name = token.substr(0, colon);
        float steps = defaultSteps;
        float pitch = 0.0f;
        bool ok = colon == std::string_view::npos || ParseSteps(token.substr(colon + 1), steps);
        bool rest = name == ".";
        if (!ok || (!rest && !ParsePitch(name, pitch))) {
            ReportBadToken("melody note", token);
            continue;
        }
        if (!rest) track.notes.push_back({step, steps * gate, pitch, velocity});
        step += steps;
    }
    return step;
}

void AddChordRhythm(synth::Track& track, float startStep, std::string_view pattern,
                    const std::vector<float>& pitches, float lengthSteps) {
    float step = startStep;
    for (char c : pattern) {
        if (c == ' ') continue;
        if (c != '.' && HitVelocity(c) == 0.0f) {
            ReportBadToken("rhythm step", std::string_view(&c, 1));
        } else if (c != '.') {
            for (float pitch : pitches) track.notes.push_back({step, lengthSteps, pitch, HitVelocity(c)});
        }
        step += 1.0f;
    }
}

void AddRhythm(synth::Track& track, float startStep, std::string_view pattern, float pitch, float lengthSteps) {
    AddChordRhythm(track, startStep, pattern, {pitch}, lengthSteps);
}

void AddChord(synth::Track& track, float step, float lengthSteps, const std::vector<float>& pitches,
              float velocity) {
    for (float pitch : pitches) track.notes.push_back({step, lengthSteps, pitch, velocity});
}

void AddArpeggio(synth::Track& track, float startStep, float steps, float rate,
                 const std::vector<float>& pitches, const std::vector<int>& order, float gate,
                 float velocity) {
    // A rate of zero or less could keep the loop below from ever ending, and an empty list would
    // make a modulo divide by zero.
    if (pitches.empty() || order.empty() || rate <= 0.0f) return;
    size_t i = 0;
    // The small margin stops rounding in the repeated addition from adding a note at the very end.
    // 16 steps at rate 2 give eight notes, the last one 14 steps in.
    for (float step = startStep; step < startStep + steps - 1e-3f; step += rate, ++i) {
        int index = order[i % order.size()];
        if (index < 0) {
            Debug::Log("Sound score: skipped negative arpeggio index " + std::to_string(index));
            continue;
        }
        float pitch = pitches[static_cast<size_t>(index) % pitches.size()];
        // Indexes past the chord climb an octave per lap, so short chords still spread upward.
        pitch += 12.0f * static_cast<float>(static_cast<size_t>(index) / pitches.size());
        track.notes.push_back({step, rate * gate, pitch, velocity});
    }
}

}  // namespace af::sound
