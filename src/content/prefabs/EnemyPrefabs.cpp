#include "content/prefabs/EnemyPrefabs.h"

#include <stdexcept>
#include <string>

#include "content/art/SpriteNames.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace af {
namespace {

struct EnemyLook {
    std::string_view sprite;
    Vector2 hitBox;  // world units: the hull inside the sprite's glow margin
};

// In template order: dart, saucer, crab, shard, brute, mini-boss.
const EnemyLook kLooks[kEnemyAssetCount] = {
    {sprites::kEnemy[0], {0.9f, 1.0f}}, {sprites::kEnemy[1], {1.2f, 1.1f}}, {sprites::kEnemy[2], {1.2f, 1.1f}},
    {sprites::kEnemy[3], {0.9f, 1.0f}}, {sprites::kEnemy[4], {1.5f, 1.5f}}, {sprites::kMiniBoss, {2.4f, 2.2f}},
};

void BuildShell(GameObject& root, const EnemyAssetRef& asset, const EnemyLook& look) {
    root.tag = "Enemy";
    root.AddComponent<EnemyAsset>()->enemySO = asset;
    root.AddComponent<Rigidbody2D>();
    root.AddComponent<BoxCollider2D>()->size = look.hitBox;
    GameObject* picture = root.engine().CreateGameObject("Sprite", &root);
    auto* sr = picture->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteLibrary::Get()[std::string(look.sprite)];
    sr->sortingOrder = kEnemySortingOrder;
}

}  // namespace

std::vector<PrefabRef> BuildEnemyPrefabs(const std::vector<EnemyAssetRef>& assets) {
    if (assets.size() != kEnemyAssetCount)
        throw std::invalid_argument("the enemy templates need " + std::to_string(kEnemyAssetCount) +
                                    " enemy assets, got " + std::to_string(assets.size()));
    std::vector<PrefabRef> prefabs;
    for (int i = 0; i < kEnemyAssetCount; ++i) {
        EnemyAssetRef asset = assets[size_t(i)];
        const EnemyLook& look = kLooks[i];
        prefabs.push_back(std::make_shared<Prefab>(
            "Enemy " + asset->name, [asset, look](GameObject& root) { BuildShell(root, asset, look); }));
    }
    return prefabs;
}

}  // namespace af
