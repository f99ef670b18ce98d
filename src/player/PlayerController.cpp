/*
 * Carries the ship from loading to its last life. Awake copies the saved upgrades into
 * playerUpgrade, and Start passes them to the guns and the run controller, so Awake must have run
 * first. Each frame Update lets the run's state choose between steering and gliding back. Damage
 * either takes a gun stage or goes through LoseLife, which shuts off contacts and starts
 * ShipDestroy; that routine sets the run's state to DEAD and back to PLAY, and raises backToPos
 * for the part of the absence in which the ship glides.
 */
#include "player/PlayerController.h"

#include <cmath>
#include <string>

#include "enemies/EnemyController.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "player/ActiveSkin.h"
#include "player/ShootBullet.h"
#include "progress/SaveManager.h"
#include "run/CameraShake.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {

namespace {

// How far below the place of a lost life the ship waits, out of sight, before it glides back.
constexpr float kDropDistance = 14;
constexpr double kHiddenSeconds = 2;
constexpr double kGlideSeconds = 1;
constexpr float kGlideRate = 4;  // share of the remaining way per second
constexpr int kBlinks = 3;
// Each blink is two halves, so three take 3 x 2 x 0.25 = 1.5 s; with 2 s hidden and 1 s gliding
// the ship is untouchable for about 4.5 s.
constexpr double kBlinkHalf = 0.25;
constexpr float kLostLifeShake = 0.5f;

}  // namespace

// ---------------------------------------------------------------- creation and first frame

void PlayerController::Awake() {
    rb.Reset(GetComponent<Rigidbody2D>());
    playerCol.Reset(GetComponent<BoxCollider2D>());
    LoadPlayerStats();
}

void PlayerController::LoadPlayerStats() {
    const SaveManager* save = SaveManager::GetInstance();
    if (!save) {
        // Without the store every value reads as on a fresh install.
        Debug::Log("PlayerController: no saved progress store; the ship flies with no upgrades");
        playerUpgrade = PlayerUpgrade{};
        return;
    }
    PlayerUpgrade& u = playerUpgrade;
    u.damageUpgrade = save->attackDamage();
    u.scoreUpgrade = save->scoreBooster();
    u.chargeRateSuperPowerUpgrade = save->chargeRateSuperPowerUpgrade();
    u.explosiveBulletRateUpgrade = save->explosiveBulletRateUpgrade();
    u.explosiveRadiusUpgrade = save->explosiveRadiusUpgrade();
    u.missileRateUpgrade = save->missileRateUpgrade();
    // An ability counts only when its stored number is exactly 1.
    u.superPowerUnlocked = save->superPowerUnlocked() == 1;
    u.explosiveBulletUnlocked = save->explosiveBulletUnlocked() == 1;
    u.missileUnlocked = save->missileUnlocked() == 1;
    u.explosiveMissileUnlocked = save->explosiveMissileUnlocked() == 1;
}

void PlayerController::Start() {
    Init();
    SetHP_UI();
    if (playerUpgrade.superPowerUnlocked)
        if (GameManager* run = gameplay::Run()) run->EnableSuperPower();
}

void PlayerController::Init() {
    // Statics of ShootBullet, not fields of one gun, so writing them here replaces whatever an
    // earlier ship left behind.
    ShootBullet::damage = playerUpgrade.damageUpgrade;
    ShootBullet::missileFireRate = playerUpgrade.missileRateUpgrade;
    if (GameManager* run = gameplay::Run()) {
        // A spread of 20 percent either way: an upgrade value of 5 gives a minimum of 4 and a
        // maximum of 6.
        run->minCharge = playerUpgrade.chargeRateSuperPowerUpgrade * 0.8f;
        run->maxCharge = playerUpgrade.chargeRateSuperPowerUpgrade * 1.2f;
    }
    LoadPlayerSkin();
}

void PlayerController::LoadPlayerSkin() {
    const PlayerSkinSO* worn = ActiveSkin(playerSkinSO, "PlayerController");
    if (!worn) return;
    const PlayerSkinSO& skin = *worn;
    color = skin.color;
    if (SpriteRenderer* body = shipBodySR.get()) {
        body->sprite = skin.shipBodySR;
        body->color = color;
    }
    // Bounded by both lists, so a skin with only two turret entries dresses index 1 and leaves the
    // later renderers as they are.
    for (size_t i = 1; i <= 3 && i < turretSRs.size() && i < skin.turretSR.size(); ++i) {
        if (SpriteRenderer* sr = turretSRs[i].get()) {
            sr->sprite = skin.turretSR[i];
            sr->color = color;
        }
    }
    if (ParticleSystem* trail = playerTrail.get()) trail->startColor = color;
    const Color tint = color;
    // Changes the template, so explosions that TakeDamage and ShipDestroy spawn later carry the
    // skin's colour.
    if (deadEffect) deadEffect->Edit<ParticleSystem>("skin colour", [tint](ParticleSystem& ps) { ps.startColor = tint; });
    if (UIManager* hud = gameplay::Hud())
        if (Image* icon = hud->playerIcon.get()) {
            icon->sprite = skin.shipBodySR;
            icon->color = color;
        }
}

void PlayerController::SetHP_UI() { gameplay::SetText(hpUI, FormatGeneral(currentHP) + "x"); }

// ---------------------------------------------------------------- every frame

void PlayerController::Update() {
    switch (gameplay::State(GameState::PLAY)) {
        case GameState::PLAY:
            Movement();
            Rotate();
            break;
        case GameState::DEAD:
            BackToPos();
            break;
        default:
            break;
    }
}

void PlayerController::Movement() {
    // Nothing holds the ship in: the waves, the backdrop and the culling area all travel with it, and
    // a boss arena has walls of its own.
    steering.Move(transform(), joystick_Move.get(), moveSpeed);
}

void PlayerController::Rotate() {
    GameObject* part = playerRotate.get();
    steering.Aim(part ? &part->transform : nullptr, joystick_Rotate.get());
}

void PlayerController::BackToPos() {
    // The state is already DEAD while the ship is hidden, but it must stay below until ShipDestroy
    // raises this flag.
    if (!backToPos) return;
    GameManager* run = gameplay::Run();
    Vector3 target = respawnPos;
    if (run && run->isBossStage)
        if (GameObject* centre = run->playerSpawnDuringBoss.get()) target = centre->transform.position();
    // Capped at 1 so a long frame lands on the target instead of passing it. At 60 frames a second
    // each step covers 4/60, about 6.7 percent, of the remaining way, which leaves roughly 0.2 of
    // 14 units after a second.
    const float t = std::min(1.f, kGlideRate * engine().time.deltaTime);
    const Vector3 p = transform().position();
    transform().SetPosition(p + (target - p) * t);
}

// ---------------------------------------------------------------- gun stages and lives

void PlayerController::ShipUpgrade() {
    if (shipLevel >= kMaxShipLevel) return;
    // shipLevel is the child index before it grows: at level 2 child 2 appears and the level
    // becomes 3. TakeDamage mirrors this by lowering the level first, then hiding child 2.
    if (GameObject* holder = turret.get())
        if (Transform* stage = holder->transform.GetChild(shipLevel)) stage->gameObject->SetActive(true);
    shipLevel += 1;
}

void PlayerController::TakeDamage() {
    if (!canTakeDamage) return;
    if (shipLevel <= 1) {
        LoseLife();
        return;
    }
    // A lost gun stage: the ship stays vulnerable and keeps its life.
    shipLevel -= 1;
    if (gameplay::ParticlesOn()) engine().Instantiate(deadEffect, transform().position(), 0);
    if (GameObject* holder = turret.get())
        if (Transform* stage = holder->transform.GetChild(shipLevel)) stage->gameObject->SetActive(false);
}

// Gun stages do not soften this hit, and shipLevel is left unchanged by it.
void PlayerController::TakeDamageInstant() {
    if (canTakeDamage) LoseLife();
}

void PlayerController::LoseLife() {
    // Cleared before anything else, so a second contact in the same step cannot cost another life.
    canTakeDamage = false;
    if (BoxCollider2D* col = playerCol.get()) col->enabled = false;
    currentHP -= 1;
    SetHP_UI();
    StartRoutine(ShipDestroy());
}

Routine PlayerController::ShipDestroy() {
    gameplay::SetShown(trailEffect, false);
    GameManager* run = gameplay::Run();
    if (run)
        if (CameraShake* shake = run->cameraShake.get()) shake->shakeTime = kLostLifeShake;
    if (gameplay::ParticlesOn()) engine().Instantiate(deadEffect, transform().position(), 0);
    gameplay::PlaySound(Sound::ShipLosesLife);

    if (currentHP <= 0) {
        if (run) run->GameOver();
        engine().Destroy(gameObject);
        co_return;
    }

    if (run) run->gameState = GameState::DEAD;
    // The enemies turn away while the ship is gone.
    EnemyController::goToVoid = true;
    // Saved before the drop, since BackToPos glides here outside a boss stage: a life lost at y =
    // 5 leaves the ship waiting at y = -9.
    respawnPos = transform().position();
    transform().SetPosition(respawnPos - Vector3{0, kDropDistance, 0});
    co_await WaitForSeconds(kHiddenSeconds);

    backToPos = true;
    gameplay::SetShown(trailEffect, true);
    co_await WaitForSeconds(kGlideSeconds);

    backToPos = false;
    // Fetched again because the run controller may have gone during the waits. From here the
    // player steers, still unhurtable while blinking.
    if (GameManager* r = gameplay::Run()) r->gameState = GameState::PLAY;
    for (int i = 0; i < kBlinks; ++i) {
        SetBlinkAlpha(0.5f);
        co_await WaitForSeconds(kBlinkHalf);
        SetBlinkAlpha(1);
        co_await WaitForSeconds(kBlinkHalf);
    }
    canTakeDamage = true;
    if (BoxCollider2D* col = playerCol.get()) col->enabled = true;
}

void PlayerController::SetBlinkAlpha(float alpha) {
    for (const Ref<SpriteRenderer>& ref : playerSRs)
        if (SpriteRenderer* sr = ref.get()) sr->color.a = alpha;
}

}  // namespace af
