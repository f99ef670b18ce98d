#pragma once
// The demon boss of the stages ending in 0. Its colour type follows from the stage number and fixes its
// colour, its name ("THE ... DEMON") and the attack patterns it may use. It idles (wandering to random
// points of the arena) and then runs one attack drawn from its list; each attack is a timed sequence of
// its own (src/bosses/demon/) that hands back to idling when it ends.
#include <vector>

#include "bosses/BossController.h"
#include "platform/core/Routine.h"

namespace af {

class BossLaser;

enum class MoveSet { Idle = 0, BulletHell = 1, RainOfBullet = 2, LaserBeam = 3, LaserFromEye = 4, Pursue = 5 };
enum class TypeBossColor { White = 0, Red = 1, Blue = 2, Green = 3, Yellow = 4, Pink = 5, Purple = 6 };

class FinalBoss : public BossController {
public:
    Ref<GameObject> shotPointParent;
    float speed = 4;
    Vector3 targetPos;
    PrefabRef basicBullet;
    PrefabRef homingBullet;
    Ref<GameObject> eyeLaserPoint;
    bool isFiringLaser = false;
    MoveSet _moveset = MoveSet::Idle;
    TypeBossColor _typeBossColor = TypeBossColor::White;
    std::vector<MoveSet> moveSets;
    bool doAttack5 = false;

    void Update() override;

    // The colour type of a stage, by its digit count and tens (a stage of at least 1).
    static TypeBossColor TypeForStage(int level);
    // The name word and the patterns of a colour type.
    static const char* NameWord(TypeBossColor type);
    static std::vector<MoveSet> MoveSetsOf(TypeBossColor type);

    TypeBossColor SetBossType();
    void SetBossStatus();
    void SetBossAppearance(Color color, const char* word);
    Vector3 GetTargetPos();
    MoveSet RandomizeMoveset();
    void AttackMoveset();
    void ShakeCamera();

    // The sequences, one per pattern (MoveSet1..5 each in a file of its own under demon/).
    Routine Idle();
    Routine MoveSet1();
    Routine MoveSet2();
    Routine MoveSet3();
    Routine MoveSet4();
    Routine MoveSet5();
    Routine LaserSustainAudio();

protected:
    void BossStart() override;

private:
    void Movement();
    void MoveSet5Chase();
    // Firing terms the patterns share.
    std::vector<GameObject*> ShotPoints() const;
    void BasicBulletFrom(const GameObject& point);
    void FanFrom(const GameObject& point, int bullets, float firstAngle, float step);
    void FanFromEveryPoint(int bullets, float firstAngle, float step);
    // Ends a pattern: idling comes next.
    void BackToIdle();
    // One screen laser's turn in LaserBeam: warning, firing, put back.
    Routine ScreenLaserShot(int index);
    // Fifteen fans of six from every shot point, 0.2 s apart.
    Routine RainFans(float firstAngle);
    Routine EyeLaserSweep();
    BossLaser* EyeLaser() const;
};

}  // namespace af
