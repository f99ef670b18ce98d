// The four timed boosts of the ship, each 15 s of game time from its latest pickup. Speed, damage and
// fire rate are set, not multiplied, so a second pickup only restarts the count; the score boost
// doubles the run's score multiplier up to 8.
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "player/PlayerController.h"
#include "player/ShootBullet.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {

namespace {

// Icons of the HUD's boost group, by child index.
constexpr int kDamageIcon = 0;
constexpr int kSpeedIcon = 1;
constexpr int kFireRateIcon = 2;

constexpr float kBoostedFireRate = 7;
constexpr float kMaxScoreMultiplier = 8;
constexpr float kScorePulseSize = 2;

void SetMultiplierLabel(float multiplier) {
    if (UIManager* hud = gameplay::Hud()) gameplay::SetText(hud->scoreMultiplerUI, "x" + FormatGeneral(multiplier));
}

void PulseScore(GameManager& run) {
    run.scoreScale = true;
    run.StartRoutine(run.SetScoreSizeBack());
    run.setScoreSize = kScorePulseSize;
}

}  // namespace

void PlayerController::RestartBoost(RoutineHandle& handle, Routine boost) {
    // The running boost of this kind stops without its end step; the new one counts from now.
    StopRoutine(handle);
    handle = StartRoutine(std::move(boost));
}

void PlayerController::ShowBoostIcon(int index, bool shown) {
    GameManager* run = gameplay::Run();
    GameObject* group = run ? run->boostUI.get() : nullptr;
    if (!group) return;
    if (Transform* icon = group->transform.GetChild(index)) icon->gameObject->SetActive(shown);
}

Routine PlayerController::SpeedBoost() {
    ShowBoostIcon(kSpeedIcon, true);
    moveSpeed = kBoostedMoveSpeed;
    co_await WaitForSeconds(kBoostSeconds);
    ShowBoostIcon(kSpeedIcon, false);
    moveSpeed = kBaseMoveSpeed;
}

Routine PlayerController::DamageBoost() {
    ShowBoostIcon(kDamageIcon, true);
    ShootBullet::damage = playerUpgrade.damageUpgrade * 2;
    co_await WaitForSeconds(kBoostSeconds);
    ShowBoostIcon(kDamageIcon, false);
    ShootBullet::damage = playerUpgrade.damageUpgrade;
}

Routine PlayerController::FireRateBoost() {
    ShowBoostIcon(kFireRateIcon, true);
    ShootBullet::fireRate = kBoostedFireRate;
    co_await WaitForSeconds(kBoostSeconds);
    ShowBoostIcon(kFireRateIcon, false);
    ShootBullet::fireRate = ShootBullet::kBaseFireRate;
}

Routine PlayerController::ScoreBoost() {
    if (GameManager* run = gameplay::Run()) {
        PulseScore(*run);
        // At 8 the multiplier stays where it is, but the pickup still counts: the 15 s start again, so
        // the top multiplier lasts as long as the player keeps collecting and never sticks for the run.
        if (run->scoreMultiplier < kMaxScoreMultiplier) {
            run->scoreMultiplier *= 2;
            SetMultiplierLabel(run->scoreMultiplier);
        }
    }
    co_await WaitForSeconds(kBoostSeconds);
    if (GameManager* run = gameplay::Run()) {
        run->scoreMultiplier = 1;
        SetMultiplierLabel(1);
    }
}

}  // namespace af
