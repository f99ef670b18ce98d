#include "player/MoneyDrop.h"

#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"

namespace af {

void MoneyDrop::Start() { engine().Destroy(gameObject, 1.5); }

void MoneyDrop::Update() {
    const float dt = engine().time.deltaTime;
    if (dt <= 0) return;  // paused: a zero smoothing time would divide by zero
    Vector3 p = transform().position();
    const Vector3 target = p + Vector3{0, 0.02f, 0};
    // The smoothing time is a fixed share of the frame, so the marker rises about the same per frame.
    const float smoothTime = 0.3f * dt;
    p.x = SmoothDamp(p.x, target.x, yVelocity.x, smoothTime, dt);
    p.y = SmoothDamp(p.y, target.y, yVelocity.y, smoothTime, dt);
    p.z = SmoothDamp(p.z, target.z, yVelocity.z, smoothTime, dt);
    transform().SetPosition(p);
}

}  // namespace af
