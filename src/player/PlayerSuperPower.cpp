// The bought super power: a 0.2 s blast around the ship, fired from the HUD's button once kills have
// filled the charge bar. The blast area is a collider on an object of its own below the ship, so what
// it covers meets the blast (an instant kill) and never the ship's own contact handling, where an enemy
// inside the blast would count as a hit on the ship.
#include "platform/core/Engine.h"
#include "player/PlayerController.h"
#include "run/CameraShake.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {

namespace {

constexpr double kBlastSeconds = 0.2;
constexpr float kBlastShake = 1;

}  // namespace

void PlayerController::Skill() {
    GameManager* run = gameplay::Run();
    if (!run || !run->canSkill || run->gameState == GameState::DEAD || !playerUpgrade.superPowerUnlocked) return;
    StartRoutine(SuperPowerBlast());
}

Routine PlayerController::SuperPowerBlast() {
    if (BoxCollider2D* blast = superPowerCollider.get()) blast->enabled = true;
    GameManager* run = gameplay::Run();
    if (run) gameplay::SetShown(run->pressSpace, false);
    gameplay::PlaySound(Sound::SuperPowerFires);
    if (run)
        if (CameraShake* shake = run->cameraShake.get()) shake->shakeTime = kBlastShake;
    if (ParticleSystem* effect = superPowerEffect.get()) effect->Play();
    co_await WaitForSeconds(kBlastSeconds);

    if (BoxCollider2D* blast = superPowerCollider.get()) blast->enabled = false;
    if (GameManager* r = gameplay::Run()) {
        r->canSkill = false;
        r->skillBarAmount = 0;
        if (UIManager* hud = gameplay::Hud())
            if (Image* bar = hud->skillBar.get()) bar->fillAmount = 0;
    }
}

}  // namespace af
