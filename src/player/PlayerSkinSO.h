#pragma once
// The data asset of one ship skin: the body picture, the turret pictures and the colour the ship, its
// exhaust, its explosion and the HUD's ship icon are tinted with. Skins are authored in
// assets/data/skins.json; the shop owns the catalogue and writes the active skin number.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Sprite.h"

namespace af {

struct PlayerSkinSO {
    std::string name;
    int skinId = 0;
    const Sprite* shipBodySR = nullptr;
    // Entries 1 to 3 dress gun stages 1 to 3; entry 0 is kept for the data's shape and never used.
    std::vector<const Sprite*> turretSR;
    Color color = Color::white();
};

using PlayerSkinRef = std::shared_ptr<const PlayerSkinSO>;

}  // namespace af
