// RainOfBullet: fifteen six-bullet fans from every shot point, 0.2 s apart; half a second; fifteen more
// turned by half a step (30 degrees); then 2 s of rest.
#include "bosses/FinalBoss.h"
#include "run/GameplayLinks.h"

namespace af {

Routine FinalBoss::MoveSet2() {
    co_await RainFans(0);
    co_await WaitForSeconds(0.5);
    co_await RainFans(30);
    co_await WaitForSeconds(2);
    BackToIdle();
}

Routine FinalBoss::RainFans(float firstAngle) {
    for (int i = 0; i < 15; ++i) {
        co_await WaitForSeconds(0.2);
        FanFromEveryPoint(6, firstAngle, 60);
        gameplay::PlaySound(Sound::PeriodicShot);
    }
}

}  // namespace af
