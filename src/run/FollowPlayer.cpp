/*
 * Sets the position to the ship's plus offset outright, without smoothing, and leaves it alone
 * outside play or without a ship.
 */
#include "run/FollowPlayer.h"

#include "run/GameManager.h"
#include "run/GameplayLinks.h"

namespace af {

void FollowPlayer::LateUpdate() {
    GameManager* run = gameplay::Run();
    GameObject* ship = playerPos.get();
    if (!run || !ship || run->gameState != GameState::PLAY) return;
    transform().SetPosition(ship->transform.position() + offset);
}

}  // namespace af
