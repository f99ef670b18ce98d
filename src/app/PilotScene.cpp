#include "app/PilotScene.h"

#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace af {

void PilotScene::Gather(const Engine& engine) {
    for (auto* list : {&enemyBullets, &playerBullets, &enemies, &coins, &powerUps, &bosses, &obstacles}) list->clear();
    // Tags are told apart by their length first, then by a compare of known length, which the compiler
    // does in a load or two instead of a library call: this runs for every object every frame.
    auto is = []<size_t N>(const std::string& tag, const char (&name)[N]) {
        return std::memcmp(tag.data(), name, N - 1) == 0;
    };
    engine.ForEachActiveObject([&](GameObject& o) {
        const std::string& tag = o.tag;
        std::vector<GameObject*>* list = nullptr;
        switch (tag.size()) {
            case 11: list = is(tag, "enemyBullet") ? &enemyBullets : nullptr; break;
            case 12: list = is(tag, "playerBullet") ? &playerBullets : nullptr; break;
            case 5: list = is(tag, "Enemy") ? &enemies : nullptr; break;
            case 4: list = is(tag, "Coin") ? &coins : is(tag, "Boss") ? &bosses : nullptr; break;
            case 7: list = is(tag, "PowerUp") ? &powerUps : nullptr; break;
            case 8: list = is(tag, "Obstacle") ? &obstacles : nullptr; break;
            default: break;
        }
        if (list) list->push_back(&o);
    });
}

}  // namespace af
