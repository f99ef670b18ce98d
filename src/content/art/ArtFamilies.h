#pragma once
// The sprite families that BuildAllSprites puts together; each appends its sprites.
#include <vector>

#include "content/art/ArtLibrary.h"

namespace af::art {

void BuildShipSprites(std::vector<SpriteImage>& out);
void BuildEnemySprites(std::vector<SpriteImage>& out);
void BuildBossSprites(std::vector<SpriteImage>& out);
void BuildProjectileSprites(std::vector<SpriteImage>& out);
void BuildEffectSprites(std::vector<SpriteImage>& out);
void BuildPickupSprites(std::vector<SpriteImage>& out);
void BuildPlanetSprites(std::vector<SpriteImage>& out);  // every map's, as the five below together
void BuildGalaxyMap1Sprites(std::vector<SpriteImage>& out);
void BuildGalaxyMap2Sprites(std::vector<SpriteImage>& out);
void BuildGalaxyMap3Sprites(std::vector<SpriteImage>& out);
void BuildGalaxyMap4Sprites(std::vector<SpriteImage>& out);
void BuildLockedPlanetSprite(std::vector<SpriteImage>& out);
void BuildUiSprites(std::vector<SpriteImage>& out);
void BuildShopSprites(std::vector<SpriteImage>& out);

}  // namespace af::art
