#pragma once
// The shop catalogue of assets/data/shop.json: the upgrades, abilities and skins the handoff record
// carries to the shop. Checked on load: a missing or unknown field, a price below 0, a key used twice,
// a key the ship never reads, a required ability the catalogue does not sell or a skin number outside
// the ship's skin list stops the program with the file, the entry and the reason.
#include <string>
#include <vector>

#include "menu/shop/Ability.h"
#include "menu/shop/Skin.h"
#include "menu/shop/Upgrade.h"
#include "player/PlayerSkinSO.h"

namespace af {

class ApplicationManager;

inline constexpr const char* kShopCatalogueFile = "shop.json";

struct ShopCatalogue {
    std::vector<shop::Upgrade> upgrades;
    std::vector<shop::Ability> abilities;
    std::vector<shop::Skin> skins;
};

// `shipSkins` is the ship's skin list, which a skin's number indexes. Raises DataAssetError.
ShopCatalogue LoadShopCatalogue(const std::vector<PlayerSkinRef>& shipSkins,
                                const std::string& fileName = kShopCatalogueFile);
// Reads the shipped catalogue against the ship's skins and puts it on the record.
void FillShopCatalogue(ApplicationManager& record);

}  // namespace af
