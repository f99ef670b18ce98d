/*
 * Enters a scope in the focus system's list on waking and takes it out on destruction.
 */
#include "platform/ui/FocusScope.h"

#include "platform/core/Engine.h"
#include "platform/ui/FocusSystem.h"

namespace af {

void FocusScope::Awake() { engine().GetSystem<FocusSystem>().AddScope(this); }

void FocusScope::OnDestroy() {
    if (FocusSystem* focus = engine().FindSystem<FocusSystem>()) focus->RemoveScope(this);
}

}  // namespace af
