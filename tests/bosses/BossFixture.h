#pragma once
// The enemy tests' bare run, with what the boss stages need on top: the boss HUD (panel, HP bar, name),
// the arena border with its markers and the two real screen lasers, a camera shake, a backdrop sprite
// and the real boss templates. The run controller stays switched off, so nothing spawns on its own.
#include <memory>
#include <vector>

#include "bosses/BossController.h"
#include "bosses/BossLaser.h"
#include "bosses/BossShip.h"
#include "bosses/FinalBoss.h"
#include "content/prefabs/BossPrefabs.h"
#include "enemies/EnemyFixture.h"
#include "run/CameraShake.h"

namespace af::test {

class BossFixture : public EnemyFixture {
protected:
    BossFixture() {
        GameObject* canvas = hud->gameObject;
        GameObject* panel = engine.CreateGameObject("BossPanel", canvas);
        hud->bossUI = panel;
        hud->bossHPBar = engine.CreateGameObject("BossHP", panel)->AddComponent<Image>();
        hud->bossNameUI = engine.CreateGameObject("BossName", panel)->AddComponent<Text>();
        panel->SetActive(false);

        GameObject* border = engine.CreateGameObject("BossBorder");
        auto marker = [&](const char* name, Vector3 at) {
            GameObject* o = engine.CreateGameObject(name, border);
            o->transform.localPosition = at;
            return o;
        };
        run->playerSpawnDuringBoss = marker("Centre", {0, 0, 0});
        run->borderShipBosses = {marker("ShipLeft", {-20, 10, 0}), marker("ShipRight", {20, 10, 0})};
        run->borderDemonBosses = {marker("DemonLeft", {-20, 0, 0}), marker("DemonBottom", {0, -10, 0}),
                                  marker("DemonRight", {20, 0, 0}), marker("DemonTop", {0, 10, 0})};
        run->laserPoints = {BuildScreenLaser(engine, border, "LaserH", false, 52),
                            BuildScreenLaser(engine, border, "LaserV", true, 32)};
        run->bossBorder = border;
        border->SetActive(false);

        run->cameraShake = engine.CreateGameObject("Camera")->AddComponent<CameraShake>();
        run->cameraShake->shakeTime = 0;
        run->backgroundColor = engine.CreateGameObject("Backdrop")->AddComponent<SpriteRenderer>();
        run->bosses = BuildBossPrefabs();
    }

    // A boss made from its real template at a stage; its first frame is the next Step.
    template <class Kind>
    Kind* MakeBoss(int stage, Vector3 at = {0, 15, 0}) {
        run->level = stage;
        GameObject* o = engine.Instantiate(run->bosses[std::is_same_v<Kind, BossShip> ? 0 : 1], at, 0);
        return o->GetComponent<Kind>();
    }
    GameObject* Laser(int i) const { return run->laserPoints[size_t(i)].get(); }
    BossLaser* LaserLook(int i) const { return Laser(i)->GetComponentInChildren<BossLaser>(true); }
};

}  // namespace af::test
