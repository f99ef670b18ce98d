#pragma once
// The pictures of the local network's advertisements: a few made-up products drawn with the vector
// canvas. Each is a sprite on a page of its own whose pixels are painted when the renderer makes its
// texture, and painted again once an idle texture was given back; the sprite is added again should the
// library have been cleared. A program that keeps the pictures ready-made (painted once, when it was
// built) hands them over instead: painting one takes a picture-sized float canvas, 5 MiB for a moment.
#include <functional>
#include <string>

namespace af {

struct Bitmap;
struct Sprite;

inline constexpr int kAdPictureWidth = 768, kAdPictureHeight = 432;

struct AdCreative {
    const char* product;
    const char* tagline;
    const char* action;  // the call to action on the card's button
};

int AdCreativeCount();
const AdCreative& AdCreativeAt(int design);
// The picture of a design (16:9).
const Sprite* AdCreativePicture(int design);
// Paints a design's picture into `picture` (kAdPictureWidth x kAdPictureHeight; pixels already of that
// size are reused).
void PaintAdCreative(int design, Bitmap& picture);

// Fills `picture`, already of the pictures' size, with a ready-made copy of the design's picture and says
// true; false has it painted. Set once at start (empty: every picture is painted).
using AdPictureSource = std::function<bool(int design, Bitmap& picture)>;
void SetAdPictureSource(AdPictureSource source);

}  // namespace af
