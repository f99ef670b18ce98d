#pragma once
// A small gameplay scene for the run controller's tests: a ship object, the real HUD, a sound player
// whose clips are named by their index ("sfx13"), six plain enemy templates named by kind ("kind5"),
// a post-processing volume and the level-up effect. The store is in memory, sound goes to a recorder,
// and the handoff record and saved progress store are made as the game makes them. The scene's own
// values (spawn time, variety, ship) are set on the fixture before Open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameplayHud.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "run/AudioManager.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "support/SoundRecorder.h"

namespace af::test {

class RunFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kGameplayScene = 2;

    RunFixture() {
        PlayerPrefs::SetBackend(&store);
        Debug::SetSink([this](const std::string& line) { log.push_back(line); });
        engine.RegisterScene(kGameplayScene, "Gameplay", [this](Engine& e) { Build(e); });
    }
    ~RunFixture() override {
        Debug::SetSink(nullptr);
        PlayerPrefs::SetBackend(nullptr);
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

    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps frames until this much more game time has passed.
    void RunFor(double seconds) {
        const double until = engine.time.time + seconds - 1e-9;
        while (engine.time.time < until) Frame();
    }
    // Steps until the condition holds (checked after each frame) or the time runs out; returns the game
    // time at which it held, or -1.
    double RunUntil(const std::function<bool()>& condition, double maxSeconds) {
        const double until = engine.time.time + maxSeconds;
        while (engine.time.time < until) {
            Frame();
            if (condition()) return engine.time.time;
        }
        return -1;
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
    // Names of the clips played over the music, in order (see ClipName).
    std::vector<std::string> OneShots() const { return sounds.OneShots(); }
    int Played(Sound sound) const { return sounds.Played(sound); }
    AudioSource& Music() const { return *sound->audioSource; }
    bool Logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Scene values, set before Open.
    float spawnTime = 2.0f;
    int variate = 1;
    bool withShip = true;
    Vector3 shipAt{0, 0, 0};

    MemorySettingsStore store;
    SoundRecorder sounds;
    RecordingAudioBackend* audio = sounds.backend;
    std::vector<std::string> log;
    Engine engine;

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

        sound = SoundRecorder::AddSoundPlayer(e);
        // A pitch the run must put back to 1 on its first frame.
        sound->GetComponent<AudioSource>()->SetPitch(0.3f);

        volume = e.CreateGameObject("Volume")->AddComponent<PostProcessVolume>();
        run = e.CreateGameObject("GameManager")->AddComponent<GameManager>();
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
