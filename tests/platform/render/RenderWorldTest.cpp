// The drawing lists hold what is alive, with or without a renderer reading them: a long headless run
// that fires and destroys thousands of sprites and effects keeps lists the size of one screenful.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace af::test {
namespace {

TEST(RenderWorld, ListsKeepOnlyTheLivingWhenNoRendererReadsThem) {
    QualityReset quality;
    Engine engine;
    std::vector<GameObject*> alive;
    for (int frame = 0; frame < 60; ++frame) {
        for (GameObject* o : alive) engine.Destroy(o);
        alive.clear();
        for (int i = 0; i < 20; ++i) {
            GameObject* o = engine.CreateGameObject("Shot");
            o->AddComponent<SpriteRenderer>();
            o->AddComponent<ParticleSystem>()->playOnAwake = false;
            alive.push_back(o);
        }
        engine.Step(1.0 / 60);
    }
    RenderWorld& world = RenderWorld::Of(engine);
    EXPECT_LE(world.sprites.held(), 40u);
    EXPECT_LE(world.particles.held(), 40u);
    EXPECT_EQ(world.sprites.items().size(), 20u);
}

}  // namespace
}  // namespace af::test
