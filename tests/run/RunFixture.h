#pragma once
// A small gameplay scene for the run controller's tests, on the shared gameplay scene: a ship object,
// the real HUD, the sound player, six plain enemy templates named by kind ("kind5"), a
// post-processing volume and the level-up effect. The handoff record and saved progress store are
// made as the game makes them. The scene's own
// values (spawn time, variety, ship) are set on the fixture before Open.
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameplayHud.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "support/GameplayFixture.h"

namespace af::test {

class RunFixture : public GameplayFixture {
protected:
    static constexpr double kFrame = kSixtieth;
    static constexpr int kGameplayScene = 2;

    RunFixture() : GameplayFixture(kFrame) {
        engine.RegisterScene(kGameplayScene, "Gameplay", [this](Engine& e) { Build(e); });
    }

    // Opens the scene at a stage the way the level map does: through the handoff record. The scene's
    // objects wake at the end of the build; the run controller's first frame is the first Step.
    void Open(int stage) {
        EnsurePersistentObjects(engine);
        ApplicationManager::GetInstance()->selectedLevel = stage;
        engine.LoadSceneNow(kGameplayScene);
    }
    // Opens the scene and runs its first frame.
    void Start(int stage) {
        Open(stage);
        Frame();
    }

    // Every int draw from now on returns `value` (clamped into its range by the source), likewise floats:
    // the run then takes the shortest or the longest of every wait it draws.
    void ScriptEveryInt(int value, int count = 20000) {
        for (int i = 0; i < count; ++i) engine.random.ScriptInts({value});
    }
    void ScriptEveryFloat(float value, int count = 20000) {
        for (int i = 0; i < count; ++i) engine.random.ScriptFloats({value});
    }

    std::vector<GameObject*> Enemies() const { return engine.FindGameObjectsWithTag("Enemy"); }
    int CountKind(int kind) const {
        int n = 0;
        for (GameObject* o : Enemies()) n += o->name == "kind" + std::to_string(kind);
        return n;
    }
    AudioSource& Music() const { return *sound->audioSource; }

    // Scene values, set before Open.
    float spawnTime = 2.0f;
    int variate = 1;
    bool withShip = true;
    Vector3 shipAt{0, 0, 0};

    GameManager* run = nullptr;
    GameplayHud hud;
    UIManager* ui = nullptr;
    GameObject* ship = nullptr;
    AudioManager* sound = nullptr;
    PostProcessVolume* volume = nullptr;
    ParticleSystem* levelEffect = nullptr;

private:
    void Build(Engine& e) {
        ship = nullptr;
        if (withShip) {
            ship = e.CreateGameObject("Ship");
            ship->tag = "Player";
            ship->transform.localPosition = shipAt;
        }
        hud = BuildGameplayHud(e);
        ui = hud.ui;
        GameObject* effect = e.CreateGameObject("LevelIncreaseEffect");
        levelEffect = effect->AddComponent<ParticleSystem>();
        levelEffect->playOnAwake = false;
        ui->levelIncreaseEffect = levelEffect;

        sound = AddSoundPlayer();
        // A pitch the run must put back to 1 on its first frame.
        sound->GetComponent<AudioSource>()->SetPitch(0.3f);

        volume = e.CreateGameObject("Volume")->AddComponent<PostProcessVolume>();
        run = AddRun();
        for (int k = 0; k < 6; ++k)
            run->enemies.push_back(std::make_shared<Prefab>("kind" + std::to_string(k),
                                                            [](GameObject& root) { root.tag = "Enemy"; }));
        run->enemySpawnTime = spawnTime;
        run->enemyVariate = variate;
        run->playerPos = ship;
        run->volume = volume;
        run->superPower = hud.superPower;
        run->deadScreen = hud.deadScreen;
    }
};

}  // namespace af::test
