// One physics step of a crowded wave: 200 enemies drifting, 4000 bullets teleported by their
// velocity each step and, optionally, the culling area around the view. Our trigger world runs
// beside a Box2D world of sensors holding the same bodies, moved the same way, so the two
// per-step times come from the same run on the same machine.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/physics/TriggerWorld.h"

namespace {

using af::Vector2;
namespace physics = af::physics;

constexpr float kStep = 0.02f;
constexpr float kFieldHalfWidth = 60, kFieldHalfHeight = 40;
constexpr int kEnemies = 200, kBullets = 4000;
constexpr float kDegToRad = 3.14159265f / 180;

struct Mover {
    Vector2 position, velocity, half;
    float degrees = 0;
    float turnRate = 0;  // degrees per second
    bool dynamic = true;

    // Straight flight; leaving the field re-enters it on the far side, which keeps the crowd
    // constant and makes bullets cross the culling area's edge all the time.
    void Advance() {
        position += velocity * kStep;
        degrees += turnRate * kStep;
        if (position.x > kFieldHalfWidth) position.x -= 2 * kFieldHalfWidth;
        if (position.x < -kFieldHalfWidth) position.x += 2 * kFieldHalfWidth;
        if (position.y > kFieldHalfHeight) position.y -= 2 * kFieldHalfHeight;
        if (position.y < -kFieldHalfHeight) position.y += 2 * kFieldHalfHeight;
    }
};

struct Wave {
    std::vector<Mover> enemies, bullets;
    bool culling = false;
    Mover cullingArea{{0, 0}, {0, 0}, {40, 25}, 0, 0, false};

    explicit Wave(bool withCulling) : culling(withCulling) {
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> x(-kFieldHalfWidth, kFieldHalfWidth), y(-kFieldHalfHeight, kFieldHalfHeight),
            turn(-180, 180), drift(0.5f, 2), speed(12, 25);
        for (int k = 0; k < kEnemies; ++k) {
            float a = turn(rng), s = drift(rng);
            // Enemies turn as they chase; bullets fly straight.
            enemies.push_back({{x(rng), y(rng)}, {std::cos(a * kDegToRad) * s, std::sin(a * kDegToRad) * s}, {0.6f, 0.6f}, a, 45});
        }
        for (int k = 0; k < kBullets; ++k) {
            float a = turn(rng), s = speed(rng);
            bullets.push_back({{x(rng), y(rng)}, {std::cos(a * kDegToRad) * s, std::sin(a * kDegToRad) * s}, {0.15f, 0.075f}, a});
        }
    }
};

// range(1) picks how colliders are moved: 0 through SetBox (built in place, trigonometry only
// when the rotation changes), 1 through SetShape(WorldShape::Box(...)), the generic path.
void TriggerWorldStep(benchmark::State& state) {
    Wave wave(state.range(0) != 0);
    const bool generic = state.range(1) != 0;
    physics::TriggerWorld world;
    std::vector<physics::ProxyId> enemyIds, bulletIds;
    auto place = [&](physics::ProxyId id, const Mover& m) {
        if (generic) world.SetShape(id, physics::WorldShape::Box(m.position, m.half, m.degrees));
        else world.SetBox(id, m.position, m.half, m.degrees);
    };
    auto add = [&](Mover& m) {
        physics::ProxyId id = world.Create(&m, m.dynamic);
        place(id, m);
        return id;
    };
    for (Mover& m : wave.enemies) enemyIds.push_back(add(m));
    for (Mover& m : wave.bullets) bulletIds.push_back(add(m));
    if (wave.culling) add(wave.cullingArea);

    std::vector<physics::TriggerEvent> events;
    int64_t eventCount = 0;
    auto step = [&] {
        for (size_t k = 0; k < wave.enemies.size(); ++k) {
            Mover& m = wave.enemies[k];
            m.Advance();
            place(enemyIds[k], m);
        }
        for (size_t k = 0; k < wave.bullets.size(); ++k) {
            Mover& m = wave.bullets[k];
            m.Advance();
            place(bulletIds[k], m);
        }
        world.Step(events);
        eventCount += static_cast<int64_t>(events.size());
    };
    for (int k = 0; k < 10; ++k) step();  // the first step enters every initial overlap
    eventCount = 0;
    for (auto _ : state) step();
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(eventCount) / state.iterations());
    state.counters["pairs"] = world.LastStepStats().overlappingPairs;
    state.counters["groups"] = world.LastStepStats().groups;
}

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }
    int64_t events = 0;
};

void Box2DSensorStep(benchmark::State& state) {
    Wave wave(state.range(0) != 0);
    b2World world(b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);
    auto add = [&](const Mover& m, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(m.position.x, m.position.y);
        def.angle = m.degrees * kDegToRad;
        def.linearVelocity.Set(m.velocity.x, m.velocity.y);
        def.angularVelocity = m.turnRate * kDegToRad;
        def.allowSleep = false;  // a resting teleported body must not doze off and stop reporting
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(m.half.x, m.half.y);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        fixture.density = 1;
        body->CreateFixture(&fixture);
        return body;
    };
    std::vector<b2Body*> enemies, bullets;
    for (const Mover& m : wave.enemies) enemies.push_back(add(m, b2_dynamicBody));
    for (const Mover& m : wave.bullets) {
        b2Body* b = add(m, b2_dynamicBody);
        b->SetLinearVelocity(b2Vec2(0, 0));  // teleported instead
        bullets.push_back(b);
    }
    if (wave.culling) add(wave.cullingArea, b2_staticBody);

    auto step = [&] {
        // Enemies fly on their velocity inside Box2D; only the wrap at the field's edge is a
        // teleport. Bullets are teleported every step.
        for (size_t k = 0; k < enemies.size(); ++k) {
            Mover& m = wave.enemies[k];
            Vector2 before = m.position;
            m.Advance();
            if (std::fabs(m.position.x - before.x) > 1 || std::fabs(m.position.y - before.y) > 1)
                enemies[k]->SetTransform(b2Vec2(m.position.x, m.position.y), m.degrees * kDegToRad);
        }
        for (size_t k = 0; k < bullets.size(); ++k) {
            Mover& m = wave.bullets[k];
            m.Advance();
            bullets[k]->SetTransform(b2Vec2(m.position.x, m.position.y), m.degrees * kDegToRad);
        }
        world.Step(kStep, 8, 3);
    };
    for (int k = 0; k < 10; ++k) step();
    listener.events = 0;
    for (auto _ : state) step();
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(listener.events) / state.iterations());
    int touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
    state.counters["pairs"] = touching;
}

BENCHMARK(TriggerWorldStep)->ArgNames({"culling", "generic"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(Box2DSensorStep)->ArgName("culling")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
