#pragma once
// A bare gameplay run for the enemy tests: the handoff record, a run controller that is switched off
// (so no wave spawner or stage timer draws random numbers behind the test's back), HUD labels, a sound
// player whose clips are named by index ("sfx7"), five pickup templates, the super-power group with its
// prompt, and a stand-in ship tagged "Player". Frames are one physics step long, so each Step runs
// exactly one FixedUpdate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyShoot.h"
#include "enemies/EnemySO.h"
#include "enemies/EnemyStats.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ShootBullet.h"
#include "progress/ApplicationManager.h"
#include "run/AudioManager.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "support/SoundRecorder.h"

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

class EnemyFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;  // one physics step per frame

    EnemyFixture() {
        PlayerPrefs::SetBackend(&store);
        Debug::SetSink([this](const std::string& line) { log.push_back(line); });
        savedDamage = ShootBullet::damage;
        savedGoToVoid = EnemyController::goToVoid;
        EnemyController::goToVoid = false;
        BuildRun();
    }
    ~EnemyFixture() override {
        ShootBullet::damage = savedDamage;
        EnemyController::goToVoid = savedGoToVoid;
        Debug::SetSink(nullptr);
        PlayerPrefs::SetBackend(nullptr);
    }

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

    // A plain object with a trigger and a tag, for contacts. With a body it is a moving trigger.
    GameObject* MakeTagged(const std::string& tag, Vector3 at, Vector2 size = {1, 1}, bool body = true) {
        GameObject* o = engine.CreateGameObject(tag);
        o->tag = tag;
        o->transform.localPosition = at;
        if (body) o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }

    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps until this much more game time has passed.
    void RunFor(double seconds) {
        const double until = engine.time.time + seconds - 1e-9;
        while (engine.time.time < until) Frame();
    }

    // Live objects carrying a tag: "PowerUp" (the pickups), "Effect" (death bursts), "shot" (enemy shots).
    int Count(const std::string& tag) const { return static_cast<int>(engine.FindGameObjectsWithTag(tag).size()); }
    std::vector<std::string> OneShots() const { return sounds.OneShots(); }
    int Played(Sound sound) const { return sounds.Played(sound); }
    bool Logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    MemorySettingsStore store;
    SoundRecorder sounds;
    RecordingAudioBackend* audio = sounds.backend;
    std::vector<std::string> log;
    float savedDamage = 0;
    bool savedGoToVoid = false;
    Engine engine;

    ApplicationManager* record = nullptr;
    GameManager* run = nullptr;
    UIManager* hud = nullptr;
    GameObject* player = nullptr;
    GameObject* superPower = nullptr;
    GameObject* pressSpace = nullptr;
    PrefabRef shotTemplate, deathTemplate;

private:
    void BuildRun() {
        record = engine.CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
        record->multiplier = 0.1f;
        record->levelReset = 10;
        record->doParticle = true;

        SoundRecorder::AddSoundPlayer(engine);

        GameObject* canvas = engine.CreateGameObject("HUD");
        hud = canvas->AddComponent<UIManager>();
        hud->scoreUI = engine.CreateGameObject("Score", canvas)->AddComponent<Text>();
        hud->in_Game_MoneyUI = engine.CreateGameObject("Coins", canvas)->AddComponent<Text>();
        superPower = engine.CreateGameObject("SuperPower", canvas);
        hud->skillBar = engine.CreateGameObject("SkillBar", superPower)->AddComponent<Image>();
        hud->skillBar->fillAmount = 0;
        pressSpace = engine.CreateGameObject("PressSpace", superPower);
        pressSpace->SetActive(false);
        superPower->SetActive(false);

        player = MakeTagged("Player", {0, 0, 0});

        // Switched off before its first frame: its fields are the run, its sequences never start.
        run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
        run->enabled = false;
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
