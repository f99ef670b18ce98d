/*
 * Builds the template for an enemy's death burst from two one-shot particle systems. The sparks
 * sit on the root object and the debris on a child, so each has its own colour, speed and draw
 * order. A SelfDestroy on the root ends the effect after a fixed time.
 */
#include "content/prefabs/EnemyDeathEffect.h"

#include <string>

#include "content/art/SpriteNames.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "player/SelfDestroy.h"

namespace af {
namespace {

// Above the enemies and the ship, below the HUD-like world effects.
constexpr int kDeathEffectOrder = 40;

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

void BuildBurst(GameObject& root, Color debris) {
    // The sparks: the dying enemy sets their start colour.
    auto* sparks = root.AddComponent<ParticleSystem>();
    sparks->sprite = Art(sprites::kSpark);
    // All 26 sparks start at time 0, which fits under the limit of 32 set below; a larger burst
    // needs a larger limit.
    sparks->bursts = {{0, 26}};
    sparks->duration = 0.2f;
    sparks->startSpeedMin = 4;
    sparks->startSpeedMax = 11;
    sparks->startLifetimeMin = 0.25f;
    sparks->startLifetimeMax = 0.6f;
    sparks->startSizeMin = 0.25f;
    sparks->startSizeMax = 0.55f;
    sparks->drag = 2;
    sparks->sortingOrder = kDeathEffectOrder + 1;
    sparks->maxParticles = 32;

    GameObject* cloud = root.engine().CreateGameObject("Debris", &root);
    auto* bits = cloud->AddComponent<ParticleSystem>();
    bits->sprite = Art(sprites::kSoftParticle);
    bits->startColor = debris;
    bits->bursts = {{0, 18}};
    bits->duration = 0.2f;
    bits->startSpeedMin = 1.5f;
    bits->startSpeedMax = 5;
    bits->startLifetimeMin = 0.4f;
    bits->startLifetimeMax = 0.9f;
    bits->startSizeMin = 0.3f;
    bits->startSizeMax = 0.75f;
    bits->shrink = true;
    bits->drag = 1.5f;
    bits->sortingOrder = kDeathEffectOrder;
    bits->maxParticles = 24;

    // Both bursts start at 0 and the longest-lived debris lasts 0.9 s, so 1.2 s leaves 0.3 s to
    // spare. Longer lifetimes need a longer kDeathEffectSeconds.
    root.AddComponent<SelfDestroy>()->timeDestroy = kDeathEffectSeconds;
}

}  // namespace

PrefabRef BuildEnemyDeathEffect(const std::string& kindName, Color debris) {
    // The colour is captured by value because the builder is stored in the prefab and can run
    // after this call has returned.
    return std::make_shared<Prefab>("EnemyDeath " + kindName, [debris](GameObject& root) { BuildBurst(root, debris); });
}

}  // namespace af
