#pragma once
// One art group in the baked content: a blob of sprite records and page sizes, and one blob of pixels
// per page, so a run that never draws reads the records alone.
#include <string>
#include <string_view>

#include "content/art/PlacedArt.h"
#include "platform/io/PackFile.h"

namespace af {

void AddBakedArt(PackFileWriter& writer, std::string_view group, const PlacedArt& art);
// False with the reason when the group is absent, damaged or makes no sense. Without `pixels` the pages
// have their sizes but no pixels, as pages whose pixels were freed after placing.
bool ReadBakedArt(const PackFile& file, std::string_view group, bool pixels, PlacedArt& out, std::string& error);
// The pixels of page `index` of a group, into `page` whose size is already set (as ReadBakedArt gives it).
bool ReadBakedPage(const PackFile& file, std::string_view group, size_t index, Bitmap& page, std::string& error);

}  // namespace af
