#pragma once
// The pictures of the local network's advertisements: a few made-up products drawn with the vector
// canvas. Each is a sprite on a page of its own whose pixels are painted when the renderer makes its
// texture, and painted again once an idle texture was given back; the sprite is added again should the
// library have been cleared.
#include <string>

namespace af {

struct Sprite;

struct AdCreative {
    const char* product;
    const char* tagline;
    const char* action;  // the call to action on the card's button
};

int AdCreativeCount();
const AdCreative& AdCreativeAt(int design);
// The picture of a design (16:9).
const Sprite* AdCreativePicture(int design);

}  // namespace af
