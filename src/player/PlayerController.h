#pragma once
// The player's ship: it loads its upgrades from the saved progress, hands the combat values to the guns
// and the run controller, wears the active skin, moves and aims from the two on-screen sticks (the
// keyboard axes and a gamepad feed the same moves), counts its gun stages and lives, and runs the
// lost-life sequence: explosion, a short absence, a glide back, and a blinking spell in which it cannot
// be hurt. Everything it touches is sorted by collision tag: pickups start upgrades and timed boosts,
// coins add to the run's money, enemies, their bullets, obstacles and bosses cost stages and lives.
// The bought super power's blast is fired from here too.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "player/PlayerSkinSO.h"
#include "player/ShipSteering.h"

namespace af {

class PlayerController : public Component {
public:
    // The upgrade values, read once from the saved progress when the ship is created.
    struct PlayerUpgrade {
        float damageUpgrade = 1;
        int scoreUpgrade = 1;
        float chargeRateSuperPowerUpgrade = 1;
        float explosiveBulletRateUpgrade = 1;
        float explosiveRadiusUpgrade = 1;
        float missileRateUpgrade = 1;
        bool superPowerUnlocked = false;
        bool explosiveBulletUnlocked = false;
        bool missileUnlocked = false;
        bool explosiveMissileUnlocked = false;
    };

    std::vector<PlayerSkinRef> playerSkinSO;  // by skin number
    Ref<GameObject> turret;                   // child i: the gun stage shown while shipLevel is above i
    Ref<BoxCollider2D> superPowerCollider;    // on its own object, so its contacts never reach the ship's
    Ref<ParticleSystem> superPowerEffect;
    Ref<GameObject> playerRotate;             // turns toward the aim
    std::vector<Ref<SpriteRenderer>> playerSRs;  // blink after a lost life
    float moveSpeed = kBaseMoveSpeed;
    float rotateSpeed = 0;  // scene value that no behaviour reads
    float currentHP = 3;
    float explosiveBulletRate = 0;  // percent, added to the upgrade
    int shipLevel = 1;
    PlayerUpgrade playerUpgrade;
    Ref<Joystick> joystick_Move;
    Ref<Joystick> joystick_Rotate;
    Ref<Text> hpUI;
    PrefabRef deadEffect;
    Ref<GameObject> trailEffect;
    Vector3 respawnPos;
    Ref<SpriteRenderer> shipBodySR;
    std::vector<Ref<SpriteRenderer>> turretSRs;
    Ref<ParticleSystem> playerTrail;

    // A speed boost ends at this speed, so a ship that starts at it is as fast after a boost as before.
    static constexpr float kBaseMoveSpeed = 8;
    static constexpr float kBoostedMoveSpeed = 10;
    static constexpr int kMaxShipLevel = 4;
    static constexpr double kBoostSeconds = 15;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // A hit that first costs a gun stage (enemies, enemy bullets, a touched boss).
    void TakeDamage();
    // A hit that always costs a life (obstacles, bosses).
    void TakeDamageInstant();
    // Fires the super power's blast, if it is bought, charged and the ship is in play.
    void Skill();
    // One more gun stage, up to four.
    void ShipUpgrade();

    bool canTakeDamageNow() const { return canTakeDamage; }
    bool glidingBack() const { return backToPos; }
    Color skinColor() const { return color; }
    const ShipSteering& steeringState() const { return steering; }

private:
    // Creation and first frame.
    void LoadPlayerStats();
    void Init();
    void LoadPlayerSkin();
    void SetHP_UI();

    // Every frame.
    void Movement();
    void Rotate();
    void BackToPos();

    // Lives.
    void LoseLife();
    Routine ShipDestroy();
    void SetBlinkAlpha(float alpha);

    // Pickups and boosts.
    void PowerUpPickup(GameObject& powerUp);
    void CoinPickup(GameObject& coin);
    void RestartBoost(RoutineHandle& handle, Routine boost);
    Routine SpeedBoost();
    Routine DamageBoost();
    Routine FireRateBoost();
    Routine ScoreBoost();
    static void ShowBoostIcon(int index, bool shown);

    // Super power.
    Routine SuperPowerBlast();

    ShipSteering steering;  // how the sticks, keys, mouse and pads move and aim the ship
    Ref<BoxCollider2D> playerCol;
    Ref<Rigidbody2D> rb;
    RoutineHandle fireRateBoost, damageBoost, speedBoost, scoreMultiplier;
    bool canTakeDamage = true;
    bool backToPos = false;
    Color color = Color::white();
};

}  // namespace af
