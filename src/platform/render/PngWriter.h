#pragma once
// Writes a picture as a PNG file, for screenshots. The image library is loaded the first time a picture
// is written rather than with the program: it brings JPEG, TIFF and WebP readers and their own libraries,
// which cost every start a few milliseconds before main is even reached, and most runs never take a
// screenshot.
#include <string>

struct SDL_Surface;

namespace af {

// False with the reason in `error` (the library missing, or the file not written).
bool WritePng(SDL_Surface* picture, const std::string& path, std::string& error);

}  // namespace af
