#include "content/art/ArtLibrary.h"

#include "content/art/ArtFamilies.h"

namespace af {

std::vector<SpriteImage> BuildAllSprites() {
    std::vector<SpriteImage> out;
    out.reserve(sprites::AllNames().size());
    art::BuildShipSprites(out);
    art::BuildEnemySprites(out);
    art::BuildBossSprites(out);
    art::BuildProjectileSprites(out);
    art::BuildEffectSprites(out);
    art::BuildPickupSprites(out);
    art::BuildPlanetSprites(out);
    art::BuildUiSprites(out);
    art::BuildShopSprites(out);
    return out;
}

}  // namespace af
