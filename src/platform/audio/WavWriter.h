#pragma once
// Writes a clip as a 16-bit PCM WAV file, so generated sounds can be listened to and inspected.
#include <string>

#include "platform/audio/AudioClip.h"

namespace af {

// Samples are clamped to -1..1 before conversion. Returns false and sets *error (when given) to a
// message naming the path and the problem if the clip's format is unusable or the file cannot be
// written; a partly written file is removed.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error = nullptr);

}  // namespace af
