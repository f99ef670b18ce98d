#pragma once
// A homing missile. It chases the nearest enemy or boss; with none in the game it flies toward a random
// point within 100 units and waits there, searching every frame, until something turns up or its 4 s
// are over. It ends like a player bullet: on any contact that is not the ship, a player shot, a pickup
// or the culling area; an explosive missile leaves an explosion on an enemy or a boss.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody2D.h"

namespace af {

class PlayerHoming : public Component {
public:
    float speed = 12;          // units per second
    float explosionRate = -1;  // carried for the data's sake; nothing reads it
    bool doExplosion = false;
    PrefabRef bulletEffect;
    PrefabRef explosionEffect;
    Vector3 explosionRadiusUpgrade{1, 1, 1};

    static constexpr double kLifetime = 4;
    static constexpr double kHitLinger = 0.1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    GameObject* currentTarget() const { return target.get(); }
    Vector2 randomPoint() const { return randomDirectionWhenNoTarget; }

    // The nearest object tagged "Enemy", then "Boss", to `from` (on equal distances the first found);
    // nullptr with none.
    static GameObject* FindTarget(const Engine& engine, Vector3 from);

private:
    // Moves and turns the nose toward the point: a missile that visibly hunts reads far better than one
    // that slides along pointing the way it was fired.
    void FlyToward(Vector3 point);

    Ref<GameObject> target;
    Ref<Rigidbody2D> rb;
    Vector2 randomDirectionWhenNoTarget;
};

}  // namespace af
