#include "app/PilotScene.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace af {

void PilotScene::Gather(const Engine& engine) {
    const std::pair<std::string_view, std::vector<GameObject*>*> lists[] = {
        {"enemyBullet", &enemyBullets}, {"playerBullet", &playerBullets}, {"Enemy", &enemies},
        {"Coin", &coins},               {"PowerUp", &powerUps},           {"Boss", &bosses},
        {"Obstacle", &obstacles},
    };
    for (const auto& [tag, list] : lists) list->clear();
    engine.ForEachActiveObject([&](GameObject& o) {
        const std::string_view tag = o.tag;
        for (const auto& [name, list] : lists)
            if (tag == name) {
                list->push_back(&o);
                break;
            }
    });
}

}  // namespace af
