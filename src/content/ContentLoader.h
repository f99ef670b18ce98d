#pragma once
// Start-up loading of the generated content into the runtime.
#include "content/art/ArtLibrary.h"
#include "content/art/PlacedArt.h"

namespace af {

// The art, read from the build's baked content (ContentBake) when it has a good copy, else drawn on the
// shared worker pool, family by family side by side, packed into atlas pages and
// put into the sprite library (replacing what it held). On a packing failure the reason is logged and
// those sprites draw as the stand-in, so the game still starts.
//
// How much of the pages' pixels the library gets.
enum class ArtPixels {
    None,      // the records alone, pixels freed as soon as the sprites are placed: a run that never draws
    Held,      // every page's pixels (tests, tools, a headless picture)
    // The pages every scene needs at once; the others, when the baked content has them, read when first
    // drawn. A page that can be read again may lose its texture while no scene draws from it.
    OnDemand,
};

// Starts drawing every family and returns at once.
void BeginArtLoading(ArtPixels pixels = ArtPixels::Held);
// Waits for the families every scene needs and installs them. Returns whether they loaded. The
// families only some scenes show go on in the background; a name of theirs asked for meanwhile gets a
// record that draws nothing until they arrive.
bool InstallStartArt();
// Once a frame: installs the background families if they are done, without waiting.
void InstallLateArtIfReady();
// Waits for the background families and installs them.
void FinishArtLoading();
// All of the above, waiting for everything. Returns whether all the art loaded.
bool LoadArtIntoSpriteLibrary();

// The families of one group drawn (side by side on the pool, or one after the other on this thread) and
// packed; what the loaders install, and what the build bakes. The later families get pages of their own
// each, so a scene that shows one of them (the menu's planets, a boss) needs only its pages.
PlacedArt DrawArtGroup(ArtNeed need, bool sideBySide);

}  // namespace af
