#pragma once
// The coin rush area's ship: the gameplay ship's look (body, the turret hub with all three turret
// parts, the exhaust trail) without its guns, lives or super power, tag "Player", a box trigger and a
// 2D rigid body so the coins it flies over report to it, and the PlayerMoneyController that flies it,
// dressed from the skins of assets/data/skins.json.
#include "coinrush/PlayerMoneyController.h"
#include "platform/core/Engine.h"

namespace af {

struct MoneyShip {
    GameObject* root = nullptr;
    PlayerMoneyController* controller = nullptr;
    GameObject* playerRotate = nullptr;
};

// Built at a position, in skin 0 until its first frame dresses it in the active skin.
MoneyShip BuildMoneyShip(Engine& engine, Vector3 position);

}  // namespace af
