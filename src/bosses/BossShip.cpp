/*
 * Runs a boss that alternates between sweeping from side to side and spinning on the spot while it
 * sprays bullets. Each frame AttackMoveset counts down to the next spin and, outside a spin, calls
 * Movement; SpinShoot then acts only during a spin and hands the pattern back when its time is up.
 * The two halves share _movePattern, so a spin begins in the frame its timer runs out, and the
 * sweep resumes the frame after it ends.
 */
#include "bosses/BossShip.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/Rewards.h"

namespace af {
namespace {

constexpr float kTurnBackDistance = 3;
constexpr float kCentreReach = 1;
constexpr float kRightingRate = 5;
constexpr float kHomingInterval = 1;
constexpr float kSprayGapMax = 0.08f;
constexpr float kSpinLength = 10;

Vector3 Ease(Vector3 p, Vector3 q, float r) { return p + (q - p) * r; }

// The turn about z eased toward upright by `f`, the short way round.
float RightedAngle(float degrees, float f) {
    // The spin adds to the angle without wrapping it, so whole turns are dropped first: 1200
    // degrees becomes 120. Folding into -180 to 180 then picks the short way: 350 becomes -10, and
    // with f = 0.1 the result is -9.
    float d = std::fmod(degrees, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d - d * f;
}

}  // namespace

void BossShip::BossStart() {
    GameManager* run = gameplay::Run();
    hp *= rewards::StageGrowth(run ? run->level : 0);
    // Taken after the stage growth, so the maximum matches the hit points the fight starts with.
    maxHP = hp;
    _movePattern = movePattern::basicMove;
    if (run && run->borderShipBosses.size() >= 2)
        borderPosX = {run->borderShipBosses[0], run->borderShipBosses[1]};
    else
        Debug::Log("BossShip: the run has no two ship-boss border points; the boss holds its place");
    Init();
}

void BossShip::Init() {
    RandomSource& random = engine().random;
    const Color color = BossColor(random.Range(0, kBossColorCount));
    const std::string word = names.empty() ? std::string() : names[size_t(random.Range(0, int(names.size())))];
    ShowAppearance(color, word, "SHIP OF " + word);
}

void BossShip::Update() {
    if (isDead) return;
    AttackMoveset();
    SpinShoot();
}

void BossShip::AttackMoveset() {
    // This timer also runs during a spin, so it measures from one spin's start to the next: 17 to
    // 19 seconds, as the upper bound is excluded. A 10 second spin leaves about 7 to 9 for the
    // sweep.
    if (attackMovesetTimer <= 0) {
        _movePattern = movePattern::spinShoot;
        attackMovesetTimer = float(engine().random.Range(17, 20));
    } else {
        attackMovesetTimer -= engine().time.deltaTime;
    }
    if (_movePattern == movePattern::basicMove) Movement();
}

bool BossShip::EaseToward(const Ref<GameObject>& point, float dt) {
    const GameObject* target = point.get();
    if (!target) return false;
    const Vector3 q = target->transform.position();
    // Each frame covers a share of the remaining distance, so the boss slows as it nears and would
    // hardly ever arrive; the sweep therefore turns back within 3 units. The clamp keeps a long
    // frame from overshooting.
    const Vector3 p = Ease(transform().position(), q, Clamp01(speed * dt));
    transform().SetPosition(p);
    return Vector3::Distance(p, q) < kTurnBackDistance;
}

void BossShip::Movement() {
    const float dt = engine().time.deltaTime;
    if (basicAttackTimer < 0) {
        const GameObject* muzzle = homingBulletPoint.get();
        const Vector3 at = muzzle ? muzzle->transform.position() : transform().position();
        engine().Instantiate(homingBullet, at, 180);
        gameplay::PlaySound(Sound::MissileLaunch);
        basicAttackTimer = kHomingInterval;
    } else {
        basicAttackTimer -= dt;
    }
    // Brings the boss upright again after a spin, gradually and while it is already sweeping.
    transform().localEulerAngles.z = RightedAngle(transform().localEulerAngles.z, Clamp01(kRightingRate * dt));
    if (borderPosX.size() < 2) return;
    if (moveRight) {
        if (!EaseToward(borderPosX[1], dt)) return;
        moveRight = false;  // and on toward the left point in this same frame
    }
    if (EaseToward(borderPosX[0], dt)) moveRight = true;
}

void BossShip::SpinShoot() {
    if (_movePattern != movePattern::spinShoot) return;
    const float dt = engine().time.deltaTime;
    if (GameManager* run = gameplay::Run())
        if (const GameObject* centre = run->playerSpawnDuringBoss.get()) {
            const Vector3 q = centre->transform.position();
            const Vector3 p = transform().position();
            if (Vector3::Distance(p, q) < kCentreReach) transform().SetPosition(Ease(p, q, Clamp01(speed * dt)));
        }
    transform().localEulerAngles.z += rotateSpeed * dt;
    // The timer is tested before it is reduced, so even a gap of 0 leaves a frame without a shot:
    // at 60 frames a second, at most 30 shots.
    if (spinAttackTimer < 0) {
        gameplay::PlaySound(Sound::PeriodicShot);
        if (!shotPoints.empty()) {
            const GameObject* point = shotPoints[size_t(engine().random.Range(0, int(shotPoints.size())))].get();
            if (point) engine().Instantiate(bullet, point->transform.position(), point->transform.rotationZ());
        }
        spinAttackTimer = engine().random.Range(0.f, kSprayGapMax);
    } else {
        spinAttackTimer -= dt;
    }
    if (spinAttackDuration < 0) {
        _movePattern = movePattern::basicMove;
        // Refilled here for the next spin, since nothing resets it when a spin starts.
        spinAttackDuration = kSpinLength;
    } else {
        spinAttackDuration -= dt;
    }
}

}  // namespace af
