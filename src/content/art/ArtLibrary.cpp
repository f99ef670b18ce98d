#include "content/art/ArtLibrary.h"

#include "content/art/ArtFamilies.h"

namespace af {

const std::vector<ArtFamily>& ArtFamilies() {
    static const std::vector<ArtFamily> families = {
        {"ships", art::BuildShipSprites, ArtNeed::AtStart},
        {"enemies", art::BuildEnemySprites, ArtNeed::AtStart},
        {"bosses", art::BuildBossSprites, ArtNeed::Later},
        {"projectiles", art::BuildProjectileSprites, ArtNeed::AtStart},
        {"effects", art::BuildEffectSprites, ArtNeed::AtStart},
        {"pickups", art::BuildPickupSprites, ArtNeed::AtStart},
        {"planets", art::BuildPlanetSprites, ArtNeed::Later},
        {"ui", art::BuildUiSprites, ArtNeed::AtStart},
        {"shop", art::BuildShopSprites, ArtNeed::AtStart},
    };
    return families;
}

std::vector<SpriteImage> BuildAllSprites() {
    std::vector<SpriteImage> out;
    out.reserve(sprites::AllNames().size());
    for (const ArtFamily& f : ArtFamilies()) f.build(out);
    return out;
}

}  // namespace af
