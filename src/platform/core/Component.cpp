#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace af {

void Component::NoteUnusedHook(uint8_t hook) {
    unusedHooks_ |= hook;
    if (gameObject) engine().PruneHookLists(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A hidden object runs no sequences, and one started while the component is being removed would
    // outlive it and resume on freed memory. The refused routine's frame is freed with `routine`.
    if (destroyed_ || !gameObject || !gameObject->activeInHierarchy()) {
        Debug::Log(std::string("StartRoutine: not started, the object \"") + (gameObject ? gameObject->name : "") +
                   (destroyed_ ? "\" is being removed" : "\" is inactive"));
        return {};
    }
    Engine& e = engine();
    // Drop handles of finished routines when the list has doubled since the last sweep, so a component
    // that keeps many routines alive does not rescan them on every start.
    if (routines_.size() >= pruneAt_) {
        std::erase_if(routines_, [&e](RoutineHandle h) { return !e.routines.IsRunning(h); });
        pruneAt_ = std::max<size_t>(8, 2 * routines_.size());
    }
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
