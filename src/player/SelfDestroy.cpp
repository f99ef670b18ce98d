/*
 * Starts two timers: one removes the object, the other, given a collider, disables it.
 */
#include "player/SelfDestroy.h"

#include "platform/core/Engine.h"

namespace af {

void SelfDestroy::Start() {
    engine().Destroy(gameObject, timeDestroy);
    if (boxCollider) StartRoutine(SwitchColliderOff());
}

Routine SelfDestroy::SwitchColliderOff() {
    co_await WaitForSeconds(0.1);
    // Looked up again after the wait, since the collider may be gone by then.
    if (BoxCollider2D* c = boxCollider.get()) c->enabled = false;
}

}  // namespace af
