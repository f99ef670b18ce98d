// The ship's contact handling: what it touches, sorted by the other collider's collision tag. Only the
// ship's own box trigger reports here; the super power's blast area sits on an object of its own.
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/Saturating.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CoinPickup.h"
#include "player/PlayerController.h"
#include "player/PowerUpEffect.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/UIManager.h"

namespace af {

namespace {

// A collected pickup lingers this long, its effect playing and its look hidden, before it is removed.
constexpr double kPickupLinger = 0.5;

}  // namespace

void PlayerController::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = *other.gameObject;
    const std::string& tag = o.tag;
    if (tag == "PowerUp") {
        PowerUpPickup(o);
    } else if (tag == "Enemy" || tag == "enemyBullet") {
        TakeDamage();
    } else if (tag == "Obstacle" || tag == "Boss") {
        TakeDamageInstant();
    } else if (tag == "Coin") {
        CoinPickup(o);
    }
    // The bullet, enemy or boss that hurt the ship sees to its own end.
}

void PlayerController::PowerUpPickup(GameObject& powerUp) {
    const PowerUpEffect* effect = powerUp.GetComponent<PowerUpEffect>();
    const float type = effect ? effect->typeNumber : -1;
    if (!effect) Debug::Log("PlayerController: power-up " + powerUp.name + " has no PowerUpEffect; it does nothing");
    if (type == powerup::kShipUpgrade) {
        ShipUpgrade();
    } else if (type == powerup::kSpeed) {
        RestartBoost(speedBoost, SpeedBoost());
    } else if (type == powerup::kDamage) {
        RestartBoost(damageBoost, DamageBoost());
    } else if (type == powerup::kFireRate) {
        RestartBoost(fireRateBoost, FireRateBoost());
    } else if (type == powerup::kScore) {
        RestartBoost(scoreMultiplier, ScoreBoost());
    }
    gameplay::PlaySound(Sound::PowerUpPickup);
    // Off at once, so the same power-up cannot be collected twice.
    if (auto* trigger = powerUp.GetComponent<BoxCollider2D>()) trigger->enabled = false;
    if (gameplay::ParticlesOn())
        if (Transform* child = powerUp.transform.Find("PowerUpEffect"))
            if (auto* ps = child->gameObject->GetComponent<ParticleSystem>()) ps->Play();
    for (GameObject* child : powerUp.children())
        if (auto* sr = child->GetComponent<SpriteRenderer>()) sr->enabled = false;
    engine().Destroy(&powerUp, kPickupLinger);
}

void PlayerController::CoinPickup(GameObject& coin) {
    const std::optional<int> value = TakeCoin(coin, gameplay::ParticlesOn(), "PlayerController");
    if (!value) return;
    if (GameManager* run = gameplay::Run()) {
        run->in_Game_Money = SaturatingAdd(run->in_Game_Money, int32_t{*value});
        // Written plainly here; the kill award writes the same label with group separators.
        if (UIManager* hud = gameplay::Hud())
            gameplay::SetText(hud->in_Game_MoneyUI, "Coin : " + std::to_string(run->in_Game_Money));
    }
}

}  // namespace af
