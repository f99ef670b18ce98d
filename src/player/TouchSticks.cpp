#include "player/TouchSticks.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace af {

void TouchSticks::Start() {
    startedAt_ = engine().time.realtimeSinceStartup;
    Apply(Wanted() ? 1.f : 0.f);  // a run opens with its sticks already as they should be
}

bool TouchSticks::Wanted() const {
    switch (Input::lastUsed()) {
        case InputKind::Touch: return true;
        case InputKind::None:
            return Input::touchScreen() && engine().time.realtimeSinceStartup - startedAt_ < introSeconds;
        default: return false;
    }
}

void TouchSticks::Update() {
    CanvasGroup* g = group.get();
    if (!g) return;
    const float target = Wanted() ? 1.f : 0.f;
    const float step = fadeSeconds > 0 ? engine().time.unscaledDeltaTime / fadeSeconds : 1.f;
    Apply(g->alpha < target ? std::min(target, g->alpha + step) : std::max(target, g->alpha - step));
}

void TouchSticks::Apply(float alpha) {
    CanvasGroup* g = group.get();
    if (!g) return;
    g->alpha = alpha;
    // A mouse player does not drag sticks that are not there.
    for (const Ref<Joystick>& ref : sticks)
        if (Joystick* stick = ref.get()) stick->takesMouse = alpha > 0;
}

}  // namespace af
