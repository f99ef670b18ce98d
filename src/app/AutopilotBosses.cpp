#include "app/AutopilotBosses.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossLaser.h"
#include "bosses/BossShip.h"
#include "bosses/FinalBoss.h"
#include "platform/core/GameObject.h"

namespace af {
namespace {

constexpr float kDegToRad = 0.017453292f;
// A warning line is taken a little wider than the beam will bite, to be out in time.
constexpr float kWarningPadding = 0.8f;
// The eye laser turns about 15 degrees a second: keep out of where it will be within the look-ahead.
constexpr float kSweepAhead[] = {4, 8, 12};
constexpr float kPursuitBerth = 3;
constexpr float kSprayBerth = 6;

PilotWall BeamWall(const GameObject& beam, const BoxCollider2D& box, float padding) {
    const Vector3 s = beam.transform.lossyScale();
    return {beam.transform.position().xy(),
            {0.5f * std::fabs(box.size.x * s.x) + padding, 0.5f * std::fabs(box.size.y * s.y) + padding},
            beam.transform.rotationZ()};
}

// The demon whose eye laser this beam is, if it is one.
const FinalBoss* EyeOwner(const GameObject& beam) {
    const Transform* pivot = beam.transform.parent();
    const Transform* body = pivot ? pivot->parent() : nullptr;
    return body ? body->gameObject->GetComponent<FinalBoss>() : nullptr;
}

// The beam turned on about its pivot by `degrees`.
PilotWall TurnedAboutPivot(const GameObject& beam, PilotWall wall, float degrees) {
    const Transform* pivot = beam.transform.parent();
    const Vector2 centre = pivot->position().xy();
    const Vector2 arm = wall.center - centre;
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    wall.center = centre + Vector2{arm.x * c - arm.y * s, arm.x * s + arm.y * c};
    wall.degrees += degrees;
    return wall;
}

void AddLasers(const PilotScene& scene, PilotView& view) {
    for (GameObject* o : scene.enemyBullets) {
        const auto* laser = o->GetComponent<BossLaser>();
        const BoxCollider2D* box = laser ? laser->trigger.get() : nullptr;
        if (!box) continue;
        // A firing beam's box is already a wall of the view; a warning one is not yet.
        if (!laser->firing()) view.walls.push_back(BeamWall(*o, *box, kWarningPadding));
        const FinalBoss* demon = EyeOwner(*o);
        if (!demon) continue;
        const PilotWall now = BeamWall(*o, *box, laser->firing() ? 0.2f : kWarningPadding);
        for (float ahead : kSweepAhead) view.walls.push_back(TurnedAboutPivot(*o, now, ahead));
    }
}

void AddBerths(const PilotScene& scene, PilotView& view) {
    for (GameObject* o : scene.bosses) {
        float berth = 0;
        if (const auto* demon = o->GetComponent<FinalBoss>(); demon && demon->doAttack5 && !demon->isDead)
            berth = kPursuitBerth;
        if (const auto* ship = o->GetComponent<BossShip>();
            ship && ship->_movePattern == movePattern::spinShoot && !ship->isDead)
            berth = kSprayBerth;
        if (berth <= 0) continue;
        const Vector2 p = o->transform.position().xy();
        // The boss itself is among the bodies already; a second, wider one keeps the ship farther off.
        for (const PilotThreat& b : view.bodies)
            if ((b.position - p).sqrMagnitude() < 0.01f) {
                view.bodies.push_back({p, b.velocity, b.radius + berth});
                break;
            }
    }
}

}  // namespace

void AddBossDangers(const PilotScene& scene, PilotView& view) {
    AddLasers(scene, view);
    AddBerths(scene, view);
}

}  // namespace af
