#pragma once
// Every sprite of the game, drawn at start-up in one neon vector style (bright saturated outlines
// with a glow over darker translucent fills, made for a dark background). Generation is
// deterministic: the same build draws the same pixels on every run.
//
// Scale: world sprites use 64 pixels per world unit (kWorldPixelsPerUnit) and include their glow
// margin, so the visible hull is smaller than the bitmap. Ships and projectiles point up (towards
// row 0 of the bitmap, +y in the world) at rotation 0. UI sprites are drawn at the size meant for
// the 1920x1080 reference canvas (kUiPixelsPerUnit = 100 gives that size at scale 1).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/SpriteNames.h"
#include "platform/math/Vector.h"
#include "platform/render/Bitmap.h"

namespace af {

inline constexpr float kWorldPixelsPerUnit = 64.0f;
inline constexpr float kUiPixelsPerUnit = 100.0f;

struct SpriteImage {
    std::string name;
    af::Bitmap bitmap;
    float pixelsPerUnit;
    float pivotX = 0.5f, pivotY = 0.5f;  // 0..1 across the bitmap, from its left and top edges
};

// Colours of a ship skin: `primary` is the hull outline and the natural colour for the skin's
// exhaust and HUD tint, `accent` the turret and details. The pictures are drawn in these colours,
// so a white tint shows them as designed and a tint of `primary` keeps them in the same hues.
struct SkinStyle {
    std::string_view name;
    Color primary;
    Color accent;
};
const std::array<SkinStyle, sprites::kSkinCount>& SkinStyles();

// The colour each wave enemy kind (and, last, the mini-boss) is drawn in.
const std::array<Color, sprites::kEnemyKinds + 1>& EnemyColors();

// A family of sprites drawn by one function. Families are independent of each other, so they are drawn
// side by side; those only some scenes show (the menu's planets, the bosses) are drawn in the
// background after the rest and join the library when ready or first asked for. To add sprites, draw
// them in a family (or add a family to the table in ArtLibrary.cpp); the names are looked up as ever.
enum class ArtNeed { AtStart, Later };
struct ArtFamily {
    const char* name;
    void (*build)(std::vector<SpriteImage>& out);
    ArtNeed need;
};
const std::vector<ArtFamily>& ArtFamilies();

// Every family in table order, one after the other.
std::vector<SpriteImage> BuildAllSprites();

}  // namespace af
