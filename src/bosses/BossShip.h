#pragma once
// The ship boss of the stages ending in 5: a random colour and name, a sweep between two border points
// with a homing bullet a second, and at intervals a spin that sprays straight bullets from its shot
// points.
#include <string>
#include <vector>

#include "bosses/BossController.h"

namespace af {

enum class movePattern { basicMove = 0, spinShoot = 1 };

class BossShip : public BossController {
public:
    std::vector<std::string> names;
    bool moveRight = true;
    float speed = 0.8f;  // an easing rate per second
    PrefabRef homingBullet;
    float attackMovesetTimer = 12;
    Ref<GameObject> homingBulletPoint;
    float basicAttackTimer = 1;
    std::vector<Ref<GameObject>> borderPosX;  // [0] left, [1] right end of the sweep
    movePattern _movePattern = movePattern::basicMove;
    float rotateSpeed = 120;
    PrefabRef bullet;
    std::vector<Ref<GameObject>> shotPoints;
    float spinAttackTimer = 0;
    float spinAttackDuration = 10;

    void Update() override;

    // Per-frame steps, public so a test can take them one at a time.
    void AttackMoveset();
    void Movement();
    void SpinShoot();

protected:
    void BossStart() override;

private:
    void Init();
    // Eases the boss toward `point`; true when it is then nearer than 3 units to it.
    bool EaseToward(const Ref<GameObject>& point, float dt);
};

}  // namespace af
