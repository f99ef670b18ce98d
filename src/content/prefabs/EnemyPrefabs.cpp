#include "content/prefabs/EnemyPrefabs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/SpriteNames.h"
#include "content/prefabs/EnemyDeathEffect.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyGunRamp.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyShoot.h"
#include "enemies/EnemyStats.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayShootSound.h"

namespace af {
namespace {

struct Kind {
    EnemyTemplate values;
    PrefabRef volley;
    std::vector<EnemyGunRamp::Step> ramp;
    PrefabRef death;
};

void BuildShell(GameObject& root, const EnemyAssetRef& asset, const Kind& kind) {
    root.tag = "Enemy";
    root.AddComponent<EnemyStats>()->enemySO = asset;
    root.AddComponent<Rigidbody2D>();
    root.AddComponent<BoxCollider2D>()->size = kind.values.hitBox;
    GameObject* picture = root.engine().CreateGameObject("Sprite", &root);
    auto* sr = picture->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteLibrary::Get()[std::string(kind.values.sprite)];
    sr->sortingOrder = kEnemySortingOrder;

    root.AddComponent<EnemyController>()->speed = kind.values.speed;
    root.AddComponent<EnemyHealth>()->particleDead = kind.death;
    if (kind.volley) {
        root.AddComponent<EnemyShoot>()->bullet = kind.volley;
        root.AddComponent<EnemyGunRamp>()->steps = kind.ramp;
        // The shooting sound keeps the gun's clock (first at game time 1, then every 2.5 s), so it is
        // heard with each volley.
        root.AddComponent<PlayShootSound>();
    }
}

}  // namespace

const std::vector<EnemyTemplate>& EnemyTemplates() {
    // The ship flies at 8 units a second: every kind is slower, so a player who keeps moving can
    // always open a gap, and the chasers are the quick ones. The shooters hang back (their range
    // comes from the data asset) and ring the sky with slow bullets every 2.5 s.
    static const std::vector<EnemyTemplate> kinds = {
        {sprites::kEnemy[1], {1.2f, 1.1f}, 3.2f, true, {6, 0, 6}},             // saucer: keeps its distance
        {sprites::kEnemy[0], {0.9f, 1.0f}, 4.6f, false, {}},                   // dart: clings
        {sprites::kEnemy[2], {1.2f, 1.1f}, 5.5f, false, {}},                   // crab: homing flight
        {sprites::kEnemy[3], {0.9f, 1.0f}, 3.6f, true, {4, 45, 7}},            // shard: keeps a long distance
        {sprites::kEnemy[4], {1.5f, 1.5f}, 2.6f, true, {8, 22.5f, 5}},         // brute: slow, tough, clings
        {sprites::kMiniBoss, {2.4f, 2.2f}, 2.4f, true, {12, 0, 5.5f}},         // mini-boss
    };
    return kinds;
}

VolleyShape RampedVolley(const VolleyShape& full, const VolleyStep& step) {
    VolleyShape v = full;
    v.bullets = std::max(1, int(std::lround(float(full.bullets) * step.bulletShare)));
    v.bulletSpeed = full.bulletSpeed * step.speedShare;
    return v;
}

std::vector<PrefabRef> BuildEnemyPrefabs(const std::vector<EnemyAssetRef>& assets,
                                         const std::vector<VolleyStep>& volleyRamp) {
    if (assets.size() != kEnemyAssetCount)
        throw std::invalid_argument("the enemy templates need " + std::to_string(kEnemyAssetCount) +
                                    " enemy assets, got " + std::to_string(assets.size()));
    std::vector<PrefabRef> prefabs;
    for (int i = 0; i < kEnemyAssetCount; ++i) {
        EnemyAssetRef asset = assets[size_t(i)];
        Kind kind;
        kind.values = EnemyTemplates()[size_t(i)];
        if (kind.values.shoots) {
            kind.volley = BuildEnemyVolley("Volley " + asset->name, kind.values.volley);
            for (const VolleyStep& step : volleyRamp)
                kind.ramp.push_back({step.fromStage, BuildEnemyVolley("Volley " + asset->name + " from stage " +
                                                                          std::to_string(step.fromStage),
                                                                      RampedVolley(kind.values.volley, step))});
        }
        kind.death = BuildEnemyDeathEffect(asset->name, EnemyColors()[size_t(i)]);
        prefabs.push_back(std::make_shared<Prefab>("Enemy " + asset->name,
                                                   [asset, kind](GameObject& root) { BuildShell(root, asset, kind); }));
    }
    return prefabs;
}

}  // namespace af
