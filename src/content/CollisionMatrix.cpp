#include "content/CollisionMatrix.h"

namespace af {

// A pair belongs here only when no trigger handler on either side reacts to the other: enemies ignore
// each other and enemy fire, enemy bullets ignore each other, pickups and scenery react to nothing.
// These pairs are most of a crowded sky's overlaps, and filtering them in the trigger world spares
// finding, sorting and delivering them. Tags not named here meet everything, so a new kind of object
// keeps all its meetings until it is entered; a handler that starts reacting to a listed pair must take
// the pair out.
CollisionLayerTable GameCollisionLayers() {
    return {{
        {"Enemy", "Enemy"},
        {"Enemy", "enemyBullet"},
        {"Enemy", "Coin"},
        {"Enemy", "PowerUp"},
        {"Enemy", "Obstacle"},
        {"enemyBullet", "enemyBullet"},
        {"enemyBullet", "PowerUp"},
        {"playerBullet", "playerBullet"},
        {"playerBullet", "Player"},
        {"playerBullet", "PowerUp"},
        {"Player", "Culling"},
        {"Player", "instakill"},
        {"Coin", "Coin"},
        {"Coin", "PowerUp"},
        {"Coin", "Culling"},
        {"Coin", "Obstacle"},
        {"Coin", "instakill"},
        {"PowerUp", "PowerUp"},
        {"PowerUp", "Culling"},
        {"PowerUp", "Obstacle"},
        {"PowerUp", "instakill"},
        {"Culling", "Culling"},
        {"Culling", "Obstacle"},
        {"Culling", "instakill"},
        {"Obstacle", "Obstacle"},
        {"Obstacle", "instakill"},
        {"instakill", "instakill"},
    }};
}

}  // namespace af
