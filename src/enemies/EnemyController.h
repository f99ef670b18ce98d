#pragma once
// How an enemy moves. In play the ship type picks the rule: 0 clings to the ship, 2 flies like a
// homing missile, every other type approaches until it is within its attack range. While the ship is
// down (or the run is over) every enemy drifts away along one of its own axes instead.
#include "enemies/EnemyStats.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace af {

class EnemyController : public Component {
public:
    // Raised by the ship when it loses a life; the first enemy that steps while the run is not in play
    // draws a new leave direction and lowers it again, so one raising changes one enemy's direction.
    static bool goToVoid;

    Ref<GameObject> playerPos;
    Ref<EnemyStats> enemyStats;
    float speed = 3;  // units per second (template)
    float typeEnemy = 0;
    float attackRange = 0;
    float randomDir = 0;  // 0 local up, 1 local left, 2 local right, 3 local down
    Ref<Rigidbody2D> rb;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerExit2D(Collider2D& other) override;

    void ChooseDirection();

private:
    void ChasePlayerCling(float dt);
    void ChasePlayerMaintainDistance(float dt);
    void HomingMissile(float dt);
    void GoToVoid(float dt);

    bool warnedNoBody_ = false;
};

}  // namespace af
