/*
 * Drives a boss whose stage number decides its colour, name and list of attacks. BossStart scales
 * the hit points, picks a wander target and fills the list, then starts a chain of routines: Idle
 * waits, draws an attack and starts it, and the attack ends in BackToIdle, which starts Idle
 * again. _moveset is the shared state: AttackMoveset starts the routine it names, and Movement
 * wanders only while it says Idle. Update does the per-frame moving, while the routines do the
 * timing and firing through the shared helpers below.
 */
#include "bosses/FinalBoss.h"

#include <string>

#include "bosses/BossLaser.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "run/CameraShake.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/Rewards.h"

namespace af {
namespace {

constexpr int kColorTypes = 7;
constexpr float kTargetReached = 1;
constexpr float kShakeSeconds = 0.2f;

int DigitCount(int n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

}  // namespace

TypeBossColor FinalBoss::TypeForStage(int level) {
    if (level < 1) level = 1;
    // One less than the digit count, times the tens, modulo 7. Stage 10 gives 1 * 1 = 1, White;
    // stage 70 gives 7, remainder 0, Purple; stage 100 gives 2 * 10 = 20, remainder 6, Pink.
    // Stages below 10 give 0, Purple.
    const int k = static_cast<int>((int64_t(DigitCount(level) - 1) * (level / 10)) % kColorTypes);
    // Indexed by the remainder, not by the enum's value: Purple comes first here but last in
    // TypeBossColor.
    static constexpr TypeBossColor kByRemainder[kColorTypes] = {TypeBossColor::Purple, TypeBossColor::White,
                                                                TypeBossColor::Red,    TypeBossColor::Blue,
                                                                TypeBossColor::Green,  TypeBossColor::Yellow,
                                                                TypeBossColor::Pink};
    return kByRemainder[k];
}

const char* FinalBoss::NameWord(TypeBossColor type) {
    switch (type) {
        case TypeBossColor::White: return "PALE";
        case TypeBossColor::Red: return "BLOODIED";
        case TypeBossColor::Blue: return "WRETCHED";
        case TypeBossColor::Green: return "CURSED";
        case TypeBossColor::Yellow: return "CORRUPTED";
        case TypeBossColor::Pink: return "DREADFUL";
        case TypeBossColor::Purple: return "WRATHFUL";
    }
    return "";
}

std::vector<MoveSet> FinalBoss::MoveSetsOf(TypeBossColor type) {
    using M = MoveSet;
    // Idle must stay first in each list, because RandomizeMoveset skips index 0 when it draws an
    // attack.
    switch (type) {
        case TypeBossColor::White: return {M::Idle, M::BulletHell};
        case TypeBossColor::Red: return {M::Idle, M::LaserFromEye};
        case TypeBossColor::Blue: return {M::Idle, M::LaserBeam, M::LaserFromEye};
        case TypeBossColor::Green: return {M::Idle, M::BulletHell, M::RainOfBullet};
        case TypeBossColor::Yellow: return {M::Idle, M::BulletHell, M::LaserFromEye, M::LaserBeam};
        case TypeBossColor::Pink: return {M::Idle, M::RainOfBullet, M::LaserBeam, M::LaserFromEye, M::Pursue};
        case TypeBossColor::Purple:
            return {M::Idle, M::RainOfBullet, M::LaserBeam, M::BulletHell, M::LaserFromEye, M::Pursue};
    }
    return {M::Idle};
}

void FinalBoss::BossStart() {
    GameManager* run = gameplay::Run();
    hp *= rewards::StageGrowth(run ? run->level : 0);
    targetPos = GetTargetPos();
    maxHP = hp;
    // Must come before AttackMoveset: it fills moveSets, from which the first Idle draws.
    SetBossStatus();
    _moveset = MoveSet::Idle;
    AttackMoveset();
}

void FinalBoss::Update() {
    if (isDead) return;
    // The two movers do not compete: Movement acts only while idling, and MoveSet5 raises
    // doAttack5 during pursuit and lowers it before going back to idle.
    Movement();
    MoveSet5Chase();
}

TypeBossColor FinalBoss::SetBossType() {
    const GameManager* run = gameplay::Run();
    _typeBossColor = TypeForStage(run ? run->level : 1);
    return _typeBossColor;
}

void FinalBoss::SetBossStatus() {
    const TypeBossColor type = SetBossType();
    moveSets = MoveSetsOf(type);
    SetBossAppearance(BossColor(static_cast<int>(type)), NameWord(type));
}

void FinalBoss::SetBossAppearance(Color color, const char* word) {
    ShowAppearance(color, word, std::string("THE ") + word + " DEMON");
}

Vector3 FinalBoss::GetTargetPos() {
    const GameManager* run = gameplay::Run();
    if (!run || run->borderDemonBosses.size() < 4) {
        Debug::Log("FinalBoss: the run has no four demon border points; the boss wanders nowhere");
        return {transform().position().x, transform().position().y, 0};
    }
    // A border point that is gone is replaced by the boss's own position, so the draw still has a
    // range.
    auto at = [&](size_t i) {
        const GameObject* o = run->borderDemonBosses[i].get();
        return o ? o->transform.position() : transform().position();
    };
    RandomSource& random = engine().random;
    // The order of the border points matters: 0 and 2 bound x, while 1 and 3 bound y.
    const float x = random.Range(at(0).x, at(2).x);
    const float y = random.Range(at(1).y, at(3).y);
    return {x, y, 0};
}

MoveSet FinalBoss::RandomizeMoveset() {
    // With nothing but Idle in the list there is no attack to draw, so the boss goes on idling.
    if (moveSets.size() < 2) return MoveSet::Idle;
    // The upper bound is excluded, so Purple's six entries give indices 1 to 5. The same attack
    // may come up twice running.
    return moveSets[size_t(engine().random.Range(1, int(moveSets.size())))];
}

// Starts a routine without stopping another, so call it only when the previous sequence is ending;
// an extra call would set a second chain running beside the first. Set _moveset beforehand.
void FinalBoss::AttackMoveset() {
    switch (_moveset) {
        case MoveSet::Idle: StartRoutine(Idle()); break;
        case MoveSet::BulletHell: StartRoutine(MoveSet1()); break;
        case MoveSet::RainOfBullet: StartRoutine(MoveSet2()); break;
        case MoveSet::LaserBeam: StartRoutine(MoveSet4()); break;
        case MoveSet::LaserFromEye: StartRoutine(MoveSet3()); break;
        case MoveSet::Pursue: StartRoutine(MoveSet5()); break;
    }
}

void FinalBoss::ShakeCamera() {
    // Sets the shake time rather than adding to it, so shakes close together do not pile up.
    if (GameManager* run = gameplay::Run())
        if (CameraShake* shake = run->cameraShake.get()) shake->shakeTime = kShakeSeconds;
}

// Wanders only while idling; every attack holds its place (pursuit moves on its own).
void FinalBoss::Movement() {
    if (_moveset != MoveSet::Idle) return;
    const Vector3 p = MoveTowards(transform().position(), targetPos, speed * engine().time.deltaTime);
    transform().SetPosition(p);
    // Arrival counts within 1 unit, and the next target is drawn at once, so the wandering does
    // not pause.
    if (Vector3::Distance(p, targetPos) < kTargetReached) targetPos = GetTargetPos();
}

void FinalBoss::MoveSet5Chase() {
    if (!doAttack5) return;
    const GameManager* run = gameplay::Run();
    const GameObject* ship = run ? run->playerPos.get() : nullptr;
    if (!ship) return;
    transform().SetPosition(MoveTowards(transform().position(), ship->transform.position(), speed * engine().time.deltaTime));
}

// ---------------------------------------------------------------- firing terms

std::vector<GameObject*> FinalBoss::ShotPoints() const {
    // Without a parent the list is empty and the volleys fire nothing. The patterns fetch it anew
    // for each volley instead of keeping the raw pointers across a wait.
    const GameObject* parent = shotPointParent.get();
    return parent ? parent->children() : std::vector<GameObject*>{};
}

// Shots follow the point's current turn, which is how MoveSet1's turning of the parent swings its
// volleys round.
void FinalBoss::BasicBulletFrom(const GameObject& point) {
    engine().Instantiate(basicBullet, point.transform.position(), point.transform.rotationZ());
}

// The listed angles are world angles, whatever the boss's or the parent's turn.
void FinalBoss::FanFrom(const GameObject& point, int bullets, float firstAngle, float step) {
    // Six bullets from 30 in steps of 60 leave at 30, 90, 150, 210, 270 and 330 degrees, a full
    // ring.
    for (int i = 0; i < bullets; ++i)
        engine().Instantiate(basicBullet, point.transform.position(), firstAngle + step * float(i));
}

void FinalBoss::FanFromEveryPoint(int bullets, float firstAngle, float step) {
    for (GameObject* point : ShotPoints()) FanFrom(*point, bullets, firstAngle, step);
}

void FinalBoss::BackToIdle() {
    // Must change before AttackMoveset, which would otherwise start the finished attack again.
    _moveset = MoveSet::Idle;
    AttackMoveset();
}

BossLaser* FinalBoss::EyeLaser() const {
    // Null when the eye point or its laser is missing; MoveSet3 checks this before each use and
    // keeps its timing either way.
    GameObject* eye = eyeLaserPoint.get();
    return eye ? eye->GetComponentInChildren<BossLaser>(true) : nullptr;
}

// ---------------------------------------------------------------- idling

Routine FinalBoss::Idle() {
    // The integer range excludes 5, so the wait is 3 or 4 seconds, during which Movement wanders.
    co_await WaitForSeconds(engine().random.Range(3, 5));
    _moveset = RandomizeMoveset();
    AttackMoveset();
}

}  // namespace af
