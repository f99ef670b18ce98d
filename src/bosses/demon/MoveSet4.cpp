// LaserBeam: twice, the horizontal screen laser and then the vertical one, each nudged down by 0 or 1
// unit, warns for a second and fires for one and a half; then 1.5 s of rest. The two are never on
// together: each is hidden and put back before the next is shown.
#include "bosses/BossLaser.h"
#include "bosses/FinalBoss.h"
#include "platform/core/Engine.h"
#include "run/CameraShake.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"

namespace af {

Routine FinalBoss::MoveSet4() {
    for (int pass = 0; pass < 2; ++pass) {
        co_await ScreenLaserShot(0);  // horizontal
        co_await ScreenLaserShot(1);  // vertical
    }
    co_await WaitForSeconds(1.5);
    BackToIdle();
}

Routine FinalBoss::ScreenLaserShot(int index) {
    GameManager* run = gameplay::Run();
    Ref<GameObject> laser;
    if (run && run->laserPoints.size() > size_t(index)) laser = run->laserPoints[size_t(index)];
    gameplay::PlaySound(Sound::LaserShown);
    gameplay::SetShown(laser, true);
    Vector3 rest;
    if (GameObject* o = laser.get()) {
        rest = o->transform.localPosition;
        const float s = float(engine().random.Range(-1, 1));
        o->transform.SetPosition(o->transform.position() + Vector3{0, s, 0});
        if (auto* look = o->GetComponentInChildren<BossLaser>(true)) look->Warn();
    }
    co_await WaitForSeconds(1);

    gameplay::PlaySound(Sound::LaserFires);
    ShakeCamera();
    if (GameObject* o = laser.get())
        if (auto* look = o->GetComponentInChildren<BossLaser>(true)) look->Fire();
    co_await WaitForSeconds(1.5);

    gameplay::SetShown(laser, false);
    if (GameObject* o = laser.get()) o->transform.localPosition = rest;
}

}  // namespace af
