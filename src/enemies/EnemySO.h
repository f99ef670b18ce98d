#pragma once
// The data asset of one enemy kind: the numbers an enemy copies into its stats when it is created.
// Assets are authored in assets/data/enemies.json and read, with every field checked, by the content
// layer (content/data/EnemyAssets).
#include <string>

namespace af {

struct EnemySO {
    std::string name;  // the asset's own name, for logs and errors
    float shipType = 0;     // selects the movement rule and the death sound
    float damage = 0;       // carried into the stats; nothing reads it in play
    float fireRate = 0;     // carried into the stats; enemy guns fire at their own fixed rate
    float health = 1;       // hit points at stage 0, before the stage growth
    float attackRange = 0;  // a keep-distance enemy stops approaching this close to the ship
    float scoreValue = 0;   // base score of a kill
    float moneyValue = 0;   // base coins of a kill
};

}  // namespace af
