#include "app/PilotScene.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace af {

void PilotScene::Gather(const Engine& engine) {
    // The engine keeps each tag's objects apart, so only the few hundred the pilot reads are visited,
    // not the scene's every panel, label and spark.
    auto fill = [&engine](std::vector<GameObject*>& list, std::string_view tag) {
        list.clear();
        engine.ForEachActiveObjectWithTag(tag, [&list](GameObject& o) { list.push_back(&o); });
    };
    fill(enemyBullets, "enemyBullet");
    fill(playerBullets, "playerBullet");
    fill(enemies, "Enemy");
    fill(coins, "Coin");
    fill(bosses, "Boss");
    fill(powerUps, "PowerUp");
    fill(obstacles, "Obstacle");
}

}  // namespace af
