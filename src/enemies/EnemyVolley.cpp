#include "enemies/EnemyVolley.h"

#include <vector>

#include "platform/core/Engine.h"

namespace af {

void EnemyVolley::Awake() {
    // Copied first: each release changes the list of children.
    const std::vector<GameObject*> bullets = gameObject->children();
    for (GameObject* b : bullets) b->SetParent(nullptr);
    Destroy(gameObject);
}

}  // namespace af
