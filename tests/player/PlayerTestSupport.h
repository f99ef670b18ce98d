#pragma once
// A small gameplay scene around the real ship: the saved progress store on an in-memory backend, the
// handoff record, a sound player whose 27 clips are named "sfx0".."sfx26" on a recording backend, a HUD
// holder with the labels, bar and boost icons the ship writes, the two sticks fed by a scripted gamepad,
// and a run controller whose own timed sequences are stopped once it has started, so that only the
// ship's draws take scripted random numbers. The camera shake is switched off: its shakeTime stays as
// the ship sets it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/PlayerShip.h"
#include "enemies/EnemyController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Collider2D.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"
#include "player/ShootBullet.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "run/AudioManager.h"
#include "run/CameraShake.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "support/SoundRecorder.h"

namespace af::test {

class ShipFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    ShipFixture() {
        PlayerPrefs::SetBackend(&store);
        engine.GetSystem<UISystem>();
        Input::SetDevice(&device);
        ShootBullet::damage = 0;
        ShootBullet::fireRate = ShootBullet::kBaseFireRate;
        ShootBullet::missileFireRate = 0;
        EnemyController::goToVoid = false;
        Debug::SetSink([this](const std::string& line) { log.push_back(line); });

        save = engine.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
        record = engine.CreateGameObject("ApplicationManager")->AddComponent<ApplicationManager>();
        record->selectedLevel = 1;
        record->doParticle = true;
        SoundRecorder::AddSoundPlayer(engine);
        BuildHud();
        BuildRun();
    }

    ~ShipFixture() override {
        Debug::SetSink(nullptr);
        Input::SetDevice(nullptr);
        PlayerPrefs::SetBackend(nullptr);
        ShootBullet::damage = 0;
        ShootBullet::fireRate = ShootBullet::kBaseFireRate;
        ShootBullet::missileFireRate = 0;
        EnemyController::goToVoid = false;
    }

    // Builds the ship (its upgrades are read now, so set the store first) and runs the first frame.
    void Launch(Vector3 at = {0, 0, 0}) {
        ship = BuildPlayerShip(engine, at);
        pc = ship.controller;
        pc->hpUI = hpUI;
        pc->joystick_Move = moveStick;
        pc->joystick_Rotate = aimStick;
        run->playerPos = ship.root;
        StartRun();
    }

    // The run controller's first frame. Its own spawners and timers are stopped after it: they would
    // take scripted draws meant for the ship.
    void StartRun() {
        Frame();
        run->StopAllRoutines();
    }

    void Frame(double dt = kFrame) { engine.Step(dt); }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Steps every frame that ends at or before game time `t`.
    void AdvanceTo(double t, double dt = kFrame) {
        while (engine.time.time + dt <= t + 1e-9) engine.Step(dt);
    }
    // Steps every frame that ends within `seconds` of game time from now.
    void Advance(double seconds, double dt = kFrame) {
        const double end = engine.time.time + seconds + 1e-9;
        while (engine.time.time + dt <= end) engine.Step(dt);
    }

    // How many times `sound` has been played so far.
    int Played(Sound sound) const { return sounds.Played(sound); }
    int Count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : AllNamed(name)) n += o != nullptr;
        return n;
    }
    std::vector<GameObject*> AllNamed(const std::string& name) const;

    // A still object with a box trigger and a collision tag: an enemy, an obstacle, a culling area...
    GameObject* Thing(const std::string& tag, Vector2 at, Vector2 size = {1, 1}) {
        GameObject* o = engine.CreateGameObject("Thing " + tag);
        o->tag = tag;
        o->transform.localPosition = {at.x, at.y, 0};
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }

    bool Shown(int boostIcon) const { return boostUI->transform.GetChild(boostIcon)->gameObject->activeSelf(); }

    std::vector<std::string> log;  // the debug log's lines
    MemorySettingsStore store;
    ScriptedInputDevice device;
    SoundRecorder sounds;
    Engine engine;
    RecordingAudioBackend* audio = sounds.backend;
    SaveManager* save = nullptr;
    ApplicationManager* record = nullptr;
    GameManager* run = nullptr;
    UIManager* hud = nullptr;
    CameraShake* shake = nullptr;
    Text* hpUI = nullptr;
    Joystick* moveStick = nullptr;
    Joystick* aimStick = nullptr;
    CanvasGroup* moveGroup = nullptr;
    CanvasGroup* aimGroup = nullptr;
    GameObject* boostUI = nullptr;
    GameObject* superPower = nullptr;
    GameObject* pressSpace = nullptr;
    GameObject* bossCentre = nullptr;
    PlayerShip ship;
    PlayerController* pc = nullptr;

private:
    void BuildHud();
    void BuildRun();
};

}  // namespace af::test
