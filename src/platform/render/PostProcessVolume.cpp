/*
 * Lists volumes in the render world from Awake to OnDestroy and picks the one in force.
 */
#include "platform/render/PostProcessVolume.h"

namespace af {

void PostProcessVolume::Awake() { RegisterIn(&RenderWorld::volumes, this, slot_); }
void PostProcessVolume::OnDestroy() { UnregisterFrom(&RenderWorld::volumes, this, slot_); }

PostProcessVolume* PostProcessVolume::active() {
    Engine* engine = Engine::CurrentOrNull();
    RenderWorld* world = engine ? RenderWorld::Find(*engine) : nullptr;
    if (!world) return nullptr;
    // With several enabled, the earliest in the list wins and the others are ignored.
    for (PostProcessVolume* v : world->volumes.items())
        if (v->isActiveAndEnabled()) return v;
    return nullptr;
}

}  // namespace af
