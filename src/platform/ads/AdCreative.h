#pragma once
// The pictures of the local network's advertisements: a few made-up products, each drawn once with the
// vector canvas and kept in the sprite library (drawn again should the library have been cleared).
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
// The picture of a design (16:9), painted on first use.
const Sprite* AdCreativePicture(int design);

}  // namespace af
