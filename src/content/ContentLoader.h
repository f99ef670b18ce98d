#pragma once
// Start-up loading of the generated content into the runtime.
namespace af {

// Draws every sprite of the art library, packs them into atlas pages and fills the sprite library
// (replacing what it held). On a packing failure the reason is logged, the library is left empty and
// every sprite draws as the stand-in, so the game still starts. Returns whether the art loaded.
bool LoadArtIntoSpriteLibrary();

}  // namespace af
