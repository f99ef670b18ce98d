#pragma once
// The boss templates of the gameplay scene (entry 0 the ship boss, entry 1 the demon boss) and the
// lasers: the demon's eye laser rides in its template, the two screen lasers are scene objects of the
// arena. A laser warns with a thin pulsing line and fires a glowing beam (see BossLaser).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"

namespace af {

class BossLaser;

// Base values of a boss template; hit points and rewards grow with the stage. Chosen so that a ship
// without shop upgrades (3 shots a second of damage 1, a gun stage or two from pickups) needs about
// 30 to 90 s at the first boss stages (5 and 10).
struct BossValues {
    float hp;
    int32_t score;
    int32_t money;
};
BossValues ShipBossValues();
BossValues DemonBossValues();

inline constexpr float kEyeLaserLength = 40;

std::vector<PrefabRef> BuildBossPrefabs();

// A laser under `holder`: vertical ones run along y. From the pivot, the beam starts at the holder and
// runs out along +y; otherwise it is centred on the holder.
BossLaser* BuildLaserBeam(GameObject& holder, bool vertical, float length, bool fromPivot);
// A screen laser of the boss arena, hidden until a pattern shows it.
GameObject* BuildScreenLaser(Engine& engine, GameObject* parent, const std::string& name, bool vertical, float length);

}  // namespace af
