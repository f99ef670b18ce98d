/*
 * Waits until shootDelay is due, then re-arms it and clones the bullet where the enemy stands.
 */
#include "enemies/EnemyShoot.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"

namespace af {

void EnemyShoot::Update() {
    const double now = engine().time.time;
    if (!Time::Reached(now, shootDelay)) return;
    if (gameplay::State(GameState::PLAY) == GameState::DEAD) return;
    // Counted from now, not from the old due time, so a long frame yields one shot, never a burst.
    shootDelay = now + 1.0 / double(fireRate);
    if (!bullet || !bullet->valid()) {
        if (!warnedNoBullet_) Debug::Log("EnemyShoot: \"" + gameObject->name + "\" has no bullet template");
        warnedNoBullet_ = true;
        return;
    }
    engine().Instantiate(bullet, transform().position(), transform().rotationZ());
}

}  // namespace af
