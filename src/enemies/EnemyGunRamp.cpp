/*
 * Picks a volley by stage and hands it to the enemy's gun once, at start.
 */
#include "enemies/EnemyGunRamp.h"

#include "enemies/EnemyShoot.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"

namespace af {

PrefabRef EnemyGunRamp::VolleyFor(const std::vector<Step>& steps, int stage) {
    PrefabRef chosen;
    // Later matches overwrite earlier ones, hence the ascending order: with steps from 1, 5 and
    // 10, stage 7 gets the volley of 5.
    for (const Step& s : steps)
        if (s.fromStage <= stage) chosen = s.volley;
    return chosen;
}

void EnemyGunRamp::Start() {
    GameManager* run = gameplay::Run();
    auto* gun = GetComponent<EnemyShoot>();
    if (!run || !gun) return;
    // A null volley leaves the gun's own bullet in place.
    if (PrefabRef volley = VolleyFor(steps, run->level)) gun->bullet = volley;
}

}  // namespace af
