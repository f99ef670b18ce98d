#include "enemies/HomingBullet.h"

#include "platform/core/Engine.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"

namespace af {

void HomingBullet::Awake() { rb = GetComponent<Rigidbody2D>(); }

void HomingBullet::Start() {
    if (GameManager* gm = gameplay::Run()) playerPos = gm->playerPos;
}

void HomingBullet::Update() {
    GameObject* player = playerPos.get();
    Rigidbody2D* body = rb.get();
    // With the ship gone the bullet coasts on its last velocity and spin.
    if (!player || !body) return;
    Vector2 dir = (player->transform.position().xy() - body->position()).normalized();
    Vector3 up = transform().up();
    float turn = dir.x * up.y - dir.y * up.x;
    // A gentler turn than the homing enemy's, so a quick sidestep still shakes it off.
    body->angularVelocity = -50 * turn;
    body->velocity = {up.x * speed, up.y * speed};
    transform().Rotate({0, 0, engine().time.deltaTime});
}

void HomingBullet::OnTriggerEnter2D(Collider2D& other) {
    GameObject* o = other.gameObject;
    if (!o->CompareTag("Player") && !o->CompareTag("playerBullet")) return;
    engine().Instantiate(bulletEffect, transform().position(), 0);
    Destroy(gameObject, 0.1);
}

}  // namespace af
