#pragma once
// An enemy's hit points and its end. Player bullets wear it down (with a short flash); touching the
// ship or an instant-kill object, or the start of a boss stage, kills it outright. A kill credits the
// run with the kill, coins and score, may drop a pickup, charges the super power and leaves a burst
// in the enemy's colours.
#include <vector>

#include "enemies/EnemyStats.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

class EnemyHealth : public Component {
public:
    Ref<EnemyStats> enemyStats;
    std::vector<PrefabRef> drop;  // the run's pickups; only the first five are ever dropped
    Ref<SpriteRenderer> sr;       // the sprite of the first child
    PrefabRef particleDead;
    float health = 0;
    float scoreValue = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    void OnBossSpawned();
    void TakeDamage(float damageAmount);
    // The death with every reward.
    void Dead();
    // A death that credits nothing (for scene events): sound, a drop chance, the burst.
    void DeadBecauseOfBossStage();

private:
    Routine HitEffect();
    void PlayDeathSound() const;
    void DropAt(int chanceBelow);
    void ChargeSuperPower();
    void DeathEffect();
    // Once dead the enemy is gone for the game, even though its object lasts to the end of the phase:
    // a second bullet or contact in the same physics step must not credit it twice.
    bool BeginDeath();

    bool dead_ = false;
    bool subscribed_ = false;
};

}  // namespace af
