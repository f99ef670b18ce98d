#pragma once
// The one gameplay test scene. A test fixture derives from GameplayFixture and adds the pieces its
// behaviour needs: the handoff record, the saved progress store, the sound player with the whole
// sound table, a minimal HUD holder, a run controller, tagged stand-ins. Around every test it keeps
// the settings store in memory, the sound on a recorder (Played, OneShots), the log captured (log,
// Logged) and the weapons' shared values at their start values, and it steps a manual clock:
// frames of the length given to the constructor.
//
//   class MyTest : public GameplayFixture {
//   protected:
//       MyTest() : GameplayFixture(kOneStep) {
//           AddHandoffRecord();
//           AddSoundPlayer();
//           hud = AddHud();
//       }
//       UIManager* hud;
//   };
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ShootBullet.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "run/AudioManager.h"
#include "run/GameManager.h"
#include "run/Sound.h"
#include "run/UIManager.h"
#include "support/LogCapture.h"
#include "support/SoundRecorder.h"

namespace af::test {

class GameplayFixture : public ::testing::Test {
protected:
    static constexpr double kSixtieth = 1.0 / 60;  // the game's frame
    static constexpr double kOneStep = 0.02;       // one physics step: each frame runs one FixedUpdate

    explicit GameplayFixture(double frameSeconds = kSixtieth) : frame_(frameSeconds) {
        PlayerPrefs::SetBackend(&store);
        ResetSharedValues();
    }
    ~GameplayFixture() override {
        PlayerPrefs::SetBackend(nullptr);
        ResetSharedValues();
    }

    // ---- pieces of the scene

    // The handoff record with particles on, at stage 1 and with the game's growth settings untouched.
    ApplicationManager* AddHandoffRecord() {
        auto* record = engine.CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
        record->selectedLevel = 1;
        record->doParticle = true;
        return record;
    }
    SaveManager* AddSaveManager() { return engine.CreateGameObject("SaveManager")->AddComponent<SaveManager>(); }
    // The sound player with every entry of the sound table (see SoundRecorder).
    AudioManager* AddSoundPlayer() { return SoundRecorder::AddSoundPlayer(engine); }
    // A HUD holder with the labels, bar and icon the ship and the enemies write; other fields stay empty.
    UIManager* AddHud() {
        GameObject* canvas = engine.CreateGameObject("HUD");
        auto* hud = canvas->AddComponent<UIManager>();
        hud->scoreUI = Child<Text>("Score", canvas);
        hud->scoreMultiplerUI = Child<Text>("ScoreMultiplier", canvas);
        hud->in_Game_MoneyUI = Child<Text>("Coins", canvas);
        hud->skillBar = Child<Image>("SkillBar", canvas);
        hud->playerIcon = Child<Image>("ShipIcon", canvas);
        return hud;
    }
    // A run controller. Switched off, it only holds the run's values: its sequences never start.
    GameManager* AddRun(bool enabled = true) {
        auto* run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
        run->enabled = enabled;
        return run;
    }
    // A plain object with a box trigger and a collision tag, for contacts. With a body it is a moving
    // trigger.
    GameObject* AddTagged(const std::string& tag, Vector3 at, Vector2 size = {1, 1}, bool body = true) {
        GameObject* o = engine.CreateGameObject(tag);
        o->tag = tag;
        o->transform.localPosition = at;
        if (body) o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    template <class T>
    T* Child(const std::string& name, GameObject* parent) {
        return engine.CreateGameObject(name, parent)->AddComponent<T>();
    }

    // ---- the clock

    void Frame() { engine.Step(frame_); }
    void Frame(double dt) { engine.Step(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Steps frames until this much more game time has passed.
    void RunFor(double seconds) {
        const double until = engine.time.time + seconds;
        while (!Time::Reached(engine.time.time, until)) Frame();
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

    // ---- what happened

    int Played(Sound sound) const { return sounds.Played(sound); }
    // The clips played over the music, in order, by name (ClipName).
    std::vector<std::string> OneShots() const { return sounds.OneShots(); }
    bool Logged(const std::string& part) const { return log.Contains(part); }
    // Live objects carrying a collision tag.
    int Count(const std::string& tag) const { return static_cast<int>(engine.FindGameObjectsWithTag(tag).size()); }

    // Declared before the engine, so they outlast the scene's teardown.
    MemorySettingsStore store;
    SoundRecorder sounds;
    RecordingAudioBackend* audio = sounds.backend;
    LogCapture log;
    Engine engine;

private:
    // The weapons' values are shared by every ship; a test starts and ends with them as a new game has them.
    static void ResetSharedValues() {
        ShootBullet::damage = 0;
        ShootBullet::fireRate = ShootBullet::kBaseFireRate;
        ShootBullet::missileFireRate = 0;
        EnemyController::goToVoid = false;
    }

    double frame_;
};

}  // namespace af::test
