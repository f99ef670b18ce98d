#pragma once
// What a buy press on the shop's bus is for. Skins are never bought, so they have no kind here.
namespace af {

enum class ShopType : int { Upgrade = 0, Ability = 1 };

}  // namespace af
