#pragma once
// The game's clips made once per launch, in the background: BeginSoundLoading hands every effect and
// music loop to the worker pool, the effects first. The clips are given out at once; until its
// synthesis is done a clip is pending (AudioClip::pending), which a device backend waits for (an
// effect) or plays as soon as it is ready (music). The samples are those of BuildSoundEffect and
// BuildMusic, whichever thread makes them, or read back from the build's baked content (ContentBake).
#include <vector>

#include "content/sound/SoundLibrary.h"

namespace af {

// Starts the synthesis; later calls do nothing.
void BeginSoundLoading();
// For a run whose sound backend plays nothing: the bank's clips keep no samples from now on (the music
// loops alone are megabytes of floats). There is no way back within the launch.
void DropSoundSamples();
// Once the launch's sound backend is in place: one that plays nothing lets the bank drop every sample
// (DropSoundSamples); any other is handed each clip as it is made (AudioBackend::Adopt), and a device
// takes it into a buffer of its own and lets go of the floats. Main thread.
void SettleSoundSamples();
// SoundEffectTable (declared with the library) gives this bank's table, in the order of Sound; it and
// SceneMusic start the synthesis if nobody did.
ClipRef SceneMusic(MusicTrack track);
// The name each entry's clip will carry, known before it is made.
const char* SoundEffectName(int index);

}  // namespace af
