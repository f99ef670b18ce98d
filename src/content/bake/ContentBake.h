#pragma once
// The game's art and sounds made once at build time and read back on every start, which is much faster
// than drawing and synthesising them again. The build runs the program with --bake-content to write the
// file next to the program; the loaders read from it when it was written by this very build, and make
// everything themselves when it is missing, stale or damaged (saying why), so a start never depends on
// it. What is read back is what the generators make, byte for byte.
#include <memory>
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/sound/SoundLibrary.h"
#include "platform/io/PackFile.h"
#include "platform/io/ProgramStamp.h"

namespace af {

inline constexpr const char* kContentBakeFileName = "astrofray-content.pack";

// Next to the program; empty where the program's directory cannot be told.
std::string ContentBakePath();

// Null, with the reason logged, when the file cannot be used for this build.
std::shared_ptr<const PackFile> OpenContentBake(const std::string& path, const std::string& stamp = ProgramStamp());
// The bake the art loader, the sound bank and the advertisements' pictures read from; null (the default)
// makes everything at start (and paints each advertisement's picture when it is shown).
void UseContentBake(std::shared_ptr<const PackFile> bake);
std::shared_ptr<const PackFile> ContentBake();

// Names of the baked pieces.
const char* ArtGroupName(ArtNeed need);
std::string EffectKey(int index);
std::string MusicKey(MusicTrack track);
std::string AdPictureKey(int design);

// Makes every art group, clip and advertisement picture and writes them under `stamp`. False with the
// reason.
bool WriteContentBake(const std::string& path, const std::string& stamp, std::string& error);
// --bake-content: writes the file for this build; the program's exit code.
int BakeContent(const std::string& path);

}  // namespace af
