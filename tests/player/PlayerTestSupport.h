#pragma once
// A small gameplay scene around the real ship, on the shared gameplay scene: the saved progress
// store, the handoff record, the sound player, a HUD holder with the labels, bar and boost icons the
// ship writes, the two sticks fed by a scripted gamepad, and a run controller whose own timed
// sequences are stopped once it has started, so that only the ship's draws take scripted random
// numbers. The camera shake is switched off: its shakeTime stays as the ship sets it.
#include <string>
#include <vector>

#include "content/prefabs/PlayerShip.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"
#include "run/CameraShake.h"
#include "support/GameplayFixture.h"

namespace af::test {

class ShipFixture : public GameplayFixture {
protected:
    static constexpr double kFrame = kSixtieth;

    ShipFixture() : GameplayFixture(kFrame) {
        engine.GetSystem<UISystem>();
        Input::SetDevice(&device);
        save = AddSaveManager();
        record = AddHandoffRecord();
        AddSoundPlayer();
        BuildHud();
        BuildRun();
    }
    ~ShipFixture() override { Input::SetDevice(nullptr); }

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

    // Steps every frame that ends at or before game time `t`.
    void AdvanceTo(double t, double dt = kFrame) {
        while (engine.time.time + dt <= t + 1e-9) engine.Step(dt);
    }
    // Steps every frame that ends within `seconds` of game time from now.
    void Advance(double seconds, double dt = kFrame) {
        const double end = engine.time.time + seconds + 1e-9;
        while (engine.time.time + dt <= end) engine.Step(dt);
    }

    // Live objects of this name among the ship's tags and untagged effects.
    int CountNamed(const std::string& name) const { return static_cast<int>(AllNamed(name).size()); }
    std::vector<GameObject*> AllNamed(const std::string& name) const;

    // A still object with a box trigger and a collision tag: an enemy, an obstacle, a culling area...
    GameObject* Thing(const std::string& tag, Vector2 at, Vector2 size = {1, 1}) {
        return AddTagged(tag, {at.x, at.y, 0}, size, false);
    }

    bool Shown(int boostIcon) const { return boostUI->transform.GetChild(boostIcon)->gameObject->activeSelf(); }

    ScriptedInputDevice device;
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
