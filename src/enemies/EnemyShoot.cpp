#include "enemies/EnemyShoot.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "run/GameManager.h"

namespace af {
namespace {
// The game clock is a sum of frame steps; a due time within this much counts as reached.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void EnemyShoot::Update() {
    const double now = engine().time.time;
    if (now + kTimeTolerance < shootDelay) return;
    if (GameManager* gm = GameManager::singleton.get(); gm && gm->gameState == GameState::DEAD) return;
    shootDelay = now + 1.0 / double(fireRate);
    if (!bullet || !bullet->valid()) {
        if (!warnedNoBullet_) Debug::Log("EnemyShoot: \"" + gameObject->name + "\" has no bullet template");
        warnedNoBullet_ = true;
        return;
    }
    engine().Instantiate(bullet, transform().position(), transform().rotationZ());
}

}  // namespace af
