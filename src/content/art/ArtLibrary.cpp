/*
 * Ties each family's name to its drawing function and to whether it is needed at start, and can
 * draw the whole table into one list. Row order is the order in which families land in that list.
 */
#include "content/art/ArtLibrary.h"

#include "content/art/ArtFamilies.h"

namespace af {

const std::vector<ArtFamily>& ArtFamilies() {
    // The galaxy rows below are written by hand, so a changed map count stops the build here until
    // they match.
    static_assert(sprites::kGalaxyMaps == 4, "one family a galaxy map");
    static const std::vector<ArtFamily> families = {
        {"ships", art::BuildShipSprites, ArtNeed::AtStart},
        {"enemies", art::BuildEnemySprites, ArtNeed::AtStart},
        {"bosses", art::BuildBossSprites, ArtNeed::Later},
        {"projectiles", art::BuildProjectileSprites, ArtNeed::AtStart},
        {"effects", art::BuildEffectSprites, ArtNeed::AtStart},
        {"pickups", art::BuildPickupSprites, ArtNeed::AtStart},
        // The level map shows one galaxy at a time: each is a family (and so a page) of its own.
        {"galaxy map 1", art::BuildGalaxyMap1Sprites, ArtNeed::Later},
        {"galaxy map 2", art::BuildGalaxyMap2Sprites, ArtNeed::Later},
        {"galaxy map 3", art::BuildGalaxyMap3Sprites, ArtNeed::Later},
        {"galaxy map 4", art::BuildGalaxyMap4Sprites, ArtNeed::Later},
        {"locked planet", art::BuildLockedPlanetSprite, ArtNeed::Later},
        {"ui", art::BuildUiSprites, ArtNeed::AtStart},
        {"shop", art::BuildShopSprites, ArtNeed::AtStart},
    };
    return families;
}

std::vector<SpriteImage> BuildAllSprites() {
    std::vector<SpriteImage> out;
    out.reserve(sprites::AllNames().size());
    // Draws the families marked Later as well: `need` plays no part here.
    for (const ArtFamily& f : ArtFamilies()) f.build(out);
    return out;
}

}  // namespace af
