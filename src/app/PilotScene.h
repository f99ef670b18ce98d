#pragma once
// What the autopilot reads from the scene in a frame, gathered once from the engine's lists by tag: each
// list holds the active objects of one tag in creation order, exactly as FindGameObjectsWithTag would
// give them. The pilot and its boss-fight pieces share one snapshot.
#include <vector>

namespace af {

class Engine;
class GameObject;

struct PilotScene {
    std::vector<GameObject*> enemies, bosses, enemyBullets, obstacles, powerUps, coins, playerBullets;

    // Empties the lists and fills them from the engine's objects as they are now.
    void Gather(const Engine& engine);
};

}  // namespace af
