#pragma once
// A bare gameplay run for the enemy tests, on the shared gameplay scene: the handoff record, a run
// controller that is switched off (so no wave spawner or stage timer draws random numbers behind the
// test's back), HUD labels, the sound player, five pickup templates, the super-power group with its
// prompt, and a stand-in ship tagged "Player". Frames are one physics step long, so each Step runs
// exactly one FixedUpdate.
#include <memory>
#include <string>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyShoot.h"
#include "enemies/EnemySO.h"
#include "enemies/EnemyStats.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameplayFixture.h"

namespace af::test {

struct EnemyRecipe {
    float shipType = 0;
    float health = 2;
    float attackRange = 0;
    float scoreValue = 100;
    float moneyValue = 10;
    float speed = 5;
    Vector3 at{10, 0, 0};
    float rotation = 0;
    bool body = true;
    bool shoots = false;
    Color tint = Color::white();
};

class EnemyFixture : public GameplayFixture {
protected:
    static constexpr double kFrame = kOneStep;

    EnemyFixture() : GameplayFixture(kFrame) { BuildRun(); }

    // An enemy made from a template the way the run controller makes them; its first frame is the next Step.
    GameObject* MakeEnemy(const EnemyRecipe& recipe) {
        auto so = std::make_shared<EnemySO>();
        so->name = "test";
        so->shipType = recipe.shipType;
        so->health = recipe.health;
        so->attackRange = recipe.attackRange;
        so->scoreValue = recipe.scoreValue;
        so->moneyValue = recipe.moneyValue;
        PrefabRef bullet = shotTemplate;
        PrefabRef death = deathTemplate;
        Prefab prefab("enemy", [recipe, so, bullet, death](GameObject& root) {
            root.tag = "Enemy";
            root.AddComponent<EnemyStats>()->enemySO = so;
            if (recipe.body) root.AddComponent<Rigidbody2D>();
            root.AddComponent<BoxCollider2D>()->size = {1, 1};
            GameObject* picture = root.engine().CreateGameObject("Sprite", &root);
            picture->AddComponent<SpriteRenderer>()->color = recipe.tint;
            root.AddComponent<EnemyController>()->speed = recipe.speed;
            root.AddComponent<EnemyHealth>()->particleDead = death;
            if (recipe.shoots) root.AddComponent<EnemyShoot>()->bullet = bullet;
        });
        return engine.Instantiate(prefab, recipe.at, recipe.rotation);
    }

    GameObject* MakeTagged(const std::string& tag, Vector3 at, Vector2 size = {1, 1}, bool body = true) {
        return AddTagged(tag, at, size, body);
    }

    ApplicationManager* record = nullptr;
    GameManager* run = nullptr;
    UIManager* hud = nullptr;
    GameObject* player = nullptr;
    GameObject* superPower = nullptr;
    GameObject* pressSpace = nullptr;
    PrefabRef shotTemplate, deathTemplate;

private:
    void BuildRun() {
        record = AddHandoffRecord();
        record->multiplier = 0.1f;
        record->levelReset = 10;
        AddSoundPlayer();

        hud = AddHud();
        GameObject* canvas = hud->gameObject;
        superPower = engine.CreateGameObject("SuperPower", canvas);
        hud->skillBar->gameObject->SetParent(superPower);
        hud->skillBar->fillAmount = 0;
        pressSpace = engine.CreateGameObject("PressSpace", superPower);
        pressSpace->SetActive(false);
        superPower->SetActive(false);

        player = AddTagged("Player", {0, 0, 0});

        run = AddRun(false);
        run->level = 1;
        run->playerPos = player;
        run->superPower = superPower;
        run->pressSpace = pressSpace;
        run->minCharge = 0;
        run->maxCharge = 200;
        for (int k = 0; k < 5; ++k)
            run->powerUps.push_back(std::make_shared<Prefab>("pickup" + std::to_string(k),
                                                             [](GameObject& root) { root.tag = "PowerUp"; }));
        shotTemplate = std::make_shared<Prefab>("shot", [](GameObject& root) { root.tag = "shot"; });
        deathTemplate = std::make_shared<Prefab>("death", [](GameObject& root) {
            root.tag = "Effect";
            root.AddComponent<ParticleSystem>();
        });
        ShootBullet::damage = 1;
    }
};

}  // namespace af::test
