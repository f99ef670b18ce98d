// LaserFromEye: the eye laser warns for a second, then fires and sweeps 125 degrees in 500 steps of a
// quarter degree (one a frame when frames are longer than 0.01 s) with its hum sustained beside it;
// then it goes out and idling takes over.
#include "bosses/BossLaser.h"
#include "bosses/FinalBoss.h"
#include "run/GameplayLinks.h"

namespace af {

Routine FinalBoss::MoveSet3() {
    gameplay::SetShown(eyeLaserPoint, true);
    if (BossLaser* laser = EyeLaser()) laser->Warn();
    gameplay::PlaySound(Sound::LaserShown);
    co_await WaitForSeconds(1);

    ShakeCamera();
    gameplay::PlaySound(Sound::LaserFires);
    if (BossLaser* laser = EyeLaser()) laser->Fire();
    isFiringLaser = true;
    StartRoutine(LaserSustainAudio());
    co_await EyeLaserSweep();

    gameplay::SetShown(eyeLaserPoint, false);
    BackToIdle();
    isFiringLaser = false;
}

Routine FinalBoss::EyeLaserSweep() {
    for (int step = 0; step < 500; ++step) {
        if (GameObject* eye = eyeLaserPoint.get()) eye->transform.localEulerAngles.z += 0.25f;
        co_await WaitForSeconds(0.01);
    }
}

// Checks the flag before each hum and ends at the first check that finds it down.
Routine FinalBoss::LaserSustainAudio() {
    while (isFiringLaser) {
        gameplay::PlaySound(Sound::SustainedLaser);
        co_await WaitForSeconds(0.5);
    }
}

}  // namespace af
