#include "enemies/EnemyStats.h"

#include "platform/core/Debug.h"

namespace af {

void EnemyStats::Awake() {
    const EnemySO* so = enemySO.get();
    if (!so) {
        // A template without its asset would fight with zero hit points; say which object it is.
        Debug::Log("EnemyStats: \"" + gameObject->name + "\" has no enemy data asset; its stats stay at zero");
        return;
    }
    shipType = so->shipType;
    damage = so->damage;
    health = so->health;
    fireRate = so->fireRate;
    attackRange = so->attackRange;
    scoreValue = so->scoreValue;
    moneyValue = so->moneyValue;
}

}  // namespace af
