#pragma once
// An enemy's numbers, copied from its data asset when the object is created, so the other enemy
// components read them on their first frame without caring where they came from.
#include <memory>

#include "enemies/EnemySO.h"
#include "platform/core/Component.h"

namespace af {

class EnemyStats : public Component {
public:
    std::shared_ptr<const EnemySO> enemySO;  // set on the template

    float shipType = 0;
    float damage = 0;
    float health = 0;
    float fireRate = 0;
    float attackRange = 0;
    float scoreValue = 0;
    float moneyValue = 0;

    void Awake() override;
};

}  // namespace af
