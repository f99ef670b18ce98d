#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace af {

bool Component::isActiveAndEnabled() const {
    return enabled && !destroyed_ && gameObject && gameObject->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine& e = engine();
    // Drop handles of finished routines now and then so the list stays short.
    if (routines_.size() >= 8)
        std::erase_if(routines_, [&e](RoutineHandle h) { return !e.routines.IsRunning(h); });
    RoutineHandle h = e.routines.Start(std::move(routine), this, e.clock());
    if (h.slot != UINT32_MAX) routines_.push_back(h);
    return h;
}

void Component::StopRoutine(RoutineHandle handle) {
    if (gameObject) engine().routines.Stop(handle);
}

void Component::StopAllRoutines() {
    if (!gameObject) return;
    std::vector<RoutineHandle> handles;
    handles.swap(routines_);
    for (RoutineHandle h : handles) engine().routines.Stop(h);
}

}  // namespace af
