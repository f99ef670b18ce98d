#include "enemies/EnemyController.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"

namespace af {

bool EnemyController::goToVoid = false;

void EnemyController::Awake() {
    enemyStats = GetComponent<EnemyStats>();
    rb = GetComponent<Rigidbody2D>();
}

void EnemyController::Start() {
    if (GameManager* gm = gameplay::Run()) playerPos = gm->playerPos;
    if (EnemyStats* stats = enemyStats.get()) {
        typeEnemy = stats->shipType;
        attackRange = stats->attackRange;
    }
}

void EnemyController::FixedUpdate() {
    GameManager* gm = gameplay::Run();
    if (!gm) return;
    const float dt = engine().time.deltaTime;
    if (gm->gameState == GameState::PLAY) {
        if (typeEnemy == 0)
            ChasePlayerCling(dt);
        else if (typeEnemy == 2)
            HomingMissile(dt);
        else
            ChasePlayerMaintainDistance(dt);
        return;
    }
    GoToVoid(dt);
    if (goToVoid) ChooseDirection();
}

void EnemyController::ChasePlayerCling(float dt) {
    GameObject* player = playerPos.get();
    if (!player) return;
    Transform& t = transform();
    t.SetPosition(MoveTowards(t.position(), player->transform.position(), speed * dt));
}

void EnemyController::ChasePlayerMaintainDistance(float dt) {
    GameObject* player = playerPos.get();
    if (!player) return;
    // Inside the range the enemy holds still; it never backs away from a ship that comes closer.
    if (Vector3::Distance(transform().position(), player->transform.position()) < attackRange) return;
    ChasePlayerCling(dt);
}

void EnemyController::HomingMissile(float dt) {
    GameObject* player = playerPos.get();
    Rigidbody2D* body = rb.get();
    if (!body) {
        if (!warnedNoBody_) Debug::Log("EnemyController: \"" + gameObject->name + "\" is a homing type without a 2D rigid body");
        warnedNoBody_ = true;
        return;
    }
    if (!player) return;
    Vector2 dir = (player->transform.position().xy() - body->position()).normalized();
    Vector3 up = transform().up();
    float turn = dir.x * up.y - dir.y * up.x;
    body->angularVelocity = -200 * turn;
    body->velocity = {up.x * speed, up.y * speed};
    // A slow constant spin on top, so a missile aimed straight at the ship still weaves a little.
    transform().Rotate({0, 0, 6 * dt});
}

void EnemyController::GoToVoid(float dt) {
    Vector3 axis;
    if (randomDir == 0)
        axis = {0, 1, 0};
    else if (randomDir == 1)
        axis = {-1, 0, 0};
    else if (randomDir == 2)
        axis = {1, 0, 0};
    else if (randomDir == 3)
        axis = {0, -1, 0};
    else
        return;
    // Along the enemy's own axes: a homing enemy leaves relative to where it faces. Its body keeps its
    // last velocity and spin, so it drifts on top of this.
    transform().Translate(axis * (speed * dt));
}

void EnemyController::ChooseDirection() {
    randomDir = static_cast<float>(engine().random.Range(0, 4));
    goToVoid = false;
}

void EnemyController::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject->CompareTag("Culling")) Destroy(gameObject);
}

}  // namespace af
