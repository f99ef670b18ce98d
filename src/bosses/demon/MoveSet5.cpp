// Pursue: the demon closes in on the ship while it fires six rings of twelve bullets from every shot
// point, 1.2 s apart; 2 s later the chase ends and idling takes over.
#include "bosses/FinalBoss.h"
#include "run/GameplayLinks.h"

namespace af {

Routine FinalBoss::MoveSet5() {
    doAttack5 = true;
    for (int ring = 0; ring < 6; ++ring) {
        FanFromEveryPoint(12, 0, 30);
        gameplay::PlaySound(Sound::PeriodicShot);
        co_await WaitForSeconds(1.2);
    }
    co_await WaitForSeconds(2);
    doAttack5 = false;
    BackToIdle();
}

}  // namespace af
