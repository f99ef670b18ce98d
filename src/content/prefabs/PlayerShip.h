#pragma once
// The player's ship as it stands in the gameplay scene: the body sprite, the `playerRotate` part that
// turns toward the aim with the `turret` holder on it (child i is gun stage i, each with its shoot
// point), the exhaust trail, the super-power blast area and effect, the ship's box trigger and 2D rigid
// body, tag "Player". The ship's behaviour is added on top of these parts.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

inline constexpr int kGunStages = 4;  // child 0 always shown, children 1..3 with the gun upgrades
inline constexpr int kShipSortingOrder = 20;

struct PlayerShip {
    GameObject* root = nullptr;
    Rigidbody2D* rb = nullptr;
    BoxCollider2D* collider = nullptr;
    SpriteRenderer* shipBodySR = nullptr;
    GameObject* playerRotate = nullptr;
    GameObject* turret = nullptr;
    std::vector<SpriteRenderer*> turretSRs;  // one per gun stage, child order
    std::vector<GameObject*> shootPoints;    // one per gun stage: where its shots leave
    GameObject* trailEffect = nullptr;
    ParticleSystem* playerTrail = nullptr;
    BoxCollider2D* superPowerCollider = nullptr;  // off except during a blast
    ParticleSystem* superPowerEffect = nullptr;
};

// Builds the ship at a position, dressed in skin 0 (the ship's own skin loading redresses it).
PlayerShip BuildPlayerShip(Engine& engine, Vector3 position);

}  // namespace af
