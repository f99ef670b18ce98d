// BulletHell: ten passes of two volleys half a second apart, the second one turning the shot ring a
// degree per shot point (and opening with homing bullets on passes 0, 4 and 8); then 2 s of rest.
#include "bosses/FinalBoss.h"
#include "platform/core/Engine.h"
#include "run/GameplayLinks.h"

namespace af {

Routine FinalBoss::MoveSet1() {
    for (int i = 0; i < 10; ++i) {
        co_await WaitForSeconds(0.5);
        for (GameObject* point : ShotPoints()) BasicBulletFrom(*point);
        gameplay::PlaySound(Sound::PeriodicShot);

        co_await WaitForSeconds(0.5);
        for (GameObject* point : ShotPoints()) {
            if (i % 4 == 0)
                engine().Instantiate(homingBullet, point->transform.position(), point->transform.rotationZ());
            BasicBulletFrom(*point);
            if (GameObject* parent = shotPointParent.get())
                parent->transform.localEulerAngles = {0, 0, parent->transform.localEulerAngles.z + 1};
        }
        gameplay::PlaySound(Sound::MissileLaunch);
    }
    co_await WaitForSeconds(2);
    BackToIdle();
}

}  // namespace af
