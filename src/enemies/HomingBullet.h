#pragma once
// The bosses' steering shot: it keeps turning its nose toward the ship and flies along it. It ends
// (with an impact effect, 0.1 s later) only when it touches the ship or one of the ship's bullets, so
// the player can shoot it down.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace af {

class HomingBullet : public Component {
public:
    Ref<GameObject> playerPos;
    Ref<Rigidbody2D> rb;
    PrefabRef bulletEffect;
    float speed = 6;  // units per second (template)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace af
