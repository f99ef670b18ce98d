#pragma once
// One clip in the baked content: its name and format in one blob, its samples in another.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/io/PackFile.h"

namespace af {

void AddBakedClip(PackFileWriter& writer, std::string_view key, const AudioClip& clip);
// Null with the reason when the clip is absent, damaged or makes no sense.
std::shared_ptr<AudioClip> ReadBakedClip(const PackFile& file, std::string_view key, std::string& error);

}  // namespace af
