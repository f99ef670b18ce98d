#pragma once
// The skin a ship wears: the entry of its skin list that the saved "ACTIVE_SKIN" names. Both the
// gameplay ship and the coin rush ship dress themselves from it.
#include <string>
#include <vector>

#include "player/PlayerSkinSO.h"

namespace af {

// The active skin of `skins`, or skin 0 when the stored number is no skin of the list (the shop writes
// only valid numbers; a damaged store must not cost the player the ship). nullptr when there is no skin
// to wear. `who` names the ship in the log lines.
const PlayerSkinSO* ActiveSkin(const std::vector<PlayerSkinRef>& skins, const std::string& who);

}  // namespace af
