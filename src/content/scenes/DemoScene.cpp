/*
 * Fills a fixed field with slowly turning rocks and fast sparks and logs how often the two meet.
 * Rigid bodies carry the objects along straight lines, and a wrap component brings each one back
 * in at the opposite edge. Trigger callbacks on the rocks raise one shared count, which a routine
 * on a separate object reads every five seconds. The builder clears that count before it creates
 * anything.
 */
#include "content/scenes/DemoScene.h"

#include <string>

#include "content/art/SpriteNames.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace af {
namespace {

// Wraps its object around a fixed field so the demo runs forever.
class WrapAround : public Component {
public:
    float halfWidth = 20, halfHeight = 12;
    void Update() override {
        // A position past an edge is shifted by the full field width or height, so the overshoot
        // is kept: x = 20.5 becomes -19.5. One shift per frame is enough only while an object
        // moves less than a whole field in that frame.
        Vector3 p = transform().position();
        if (p.x > halfWidth) p.x -= 2 * halfWidth;
        if (p.x < -halfWidth) p.x += 2 * halfWidth;
        if (p.y > halfHeight) p.y -= 2 * halfHeight;
        if (p.y < -halfHeight) p.y += 2 * halfHeight;
        transform().SetPosition(p);
    }
};

// Counts how often sparks pass through rocks and reports it every few seconds.
class MeetingCounter : public Component {
public:
    // Shared by all rocks, so the reporter needs no reference to them. Only rocks carry this
    // component, so a meeting is counted once, from the rock's side; the tag check leaves out
    // rocks that meet rocks.
    static int meetings;
    void OnTriggerEnter2D(Collider2D& other) override {
        if (other.gameObject->CompareTag("spark")) ++meetings;
    }
};
int MeetingCounter::meetings = 0;

class DemoReporter : public Component {
public:
    void Start() override { StartRoutine(Report()); }
    Routine Report() {
        while (true) {
            co_await WaitForSeconds(5);
            // The total runs on from report to report; it is not a count per five seconds.
            Debug::Log("demo: " + std::to_string(MeetingCounter::meetings) + " spark passes through rocks so far");
        }
    }
};

void AddBody(GameObject* o, Vector2 velocity, float spin) {
    auto* body = o->AddComponent<Rigidbody2D>();
    body->velocity = velocity;
    body->angularVelocity = spin;
    o->AddComponent<WrapAround>();
}

}  // namespace

void BuildDemoScene(Engine& engine) {
    MeetingCounter::meetings = 0;
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0, 0, -100};
    cam->AddComponent<Camera>();
    engine.CreateGameObject("Reporter")->AddComponent<DemoReporter>();
    RandomSource& rnd = engine.random;
    const Sprite* rockSprite = SpriteLibrary::Get().Find(std::string(sprites::kEnemy[0]));
    const Sprite* sparkSprite = SpriteLibrary::Get().Find(std::string(sprites::kPlayerBullet));
    for (int i = 0; i < 24; ++i) {
        GameObject* rock = engine.CreateGameObject("Rock");
        rock->tag = "rock";
        // The start ranges match the default half sizes in WrapAround; change them together.
        rock->transform.localPosition = {rnd.Range(-20.f, 20.f), rnd.Range(-12.f, 12.f), 0};
        rock->AddComponent<BoxCollider2D>()->size = {1.4f, 1.4f};
        rock->AddComponent<MeetingCounter>();
        auto* sr = rock->AddComponent<SpriteRenderer>();
        sr->sprite = rockSprite;
        sr->size = {1.4f, 1.4f};
        AddBody(rock, {rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)}, rnd.Range(-40.f, 40.f));
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* spark = engine.CreateGameObject("Spark");
        spark->tag = "spark";
        spark->transform.localPosition = {rnd.Range(-20.f, 20.f), rnd.Range(-12.f, 12.f), 0};
        spark->AddComponent<BoxCollider2D>()->size = {0.3f, 0.15f};
        auto* sr = spark->AddComponent<SpriteRenderer>();
        sr->sprite = sparkSprite;
        sr->size = {0.3f, 0.3f};
        sr->color = Color(0.4f, 1, 1, 1);
        // Normalizing keeps only the direction, so the speed comes from the range of 6 to 14
        // alone.
        Vector2 dir = rnd.InsideUnitCircle().normalized();
        AddBody(spark, dir * rnd.Range(6.f, 14.f), 0);
    }
}

}  // namespace af
