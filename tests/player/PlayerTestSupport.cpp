/*
 * Builds the HUD and run objects that ShipFixture's constructor asks for, and finds live objects
 * by name for CountNamed. BuildHud has to come before BuildRun, which passes the boost and super
 * power objects on to the run controller.
 */
#include "PlayerTestSupport.h"

namespace af::test {

// A name under a tag outside this list is not found, so a new tag on the ship's objects must be
// added here.
std::vector<GameObject*> ShipFixture::AllNamed(const std::string& name) const {
    std::vector<GameObject*> out;
    // Every tag the ship's objects use, plus untagged effects.
    for (const char* tag : {"Untagged", "playerBullet", "instakill", "PowerUp", "Coin"})
        for (GameObject* o : engine.FindGameObjectsWithTag(tag))
            if (o->name == name) out.push_back(o);
    return out;
}

void ShipFixture::BuildHud() {
    hud = AddHud();
    GameObject* canvas = hud->gameObject;
    hpUI = Child<Text>("Lives", canvas);
    boostUI = engine.CreateGameObject("Boosts", canvas);
    // The order matters: Shown() takes the child index, so 0 is Damage and 3 is Score.
    for (const char* name : {"Damage", "Speed", "FireRate", "Score"})
        Child<Image>(name, boostUI)->gameObject->SetActive(false);
    superPower = engine.CreateGameObject("SuperPower", canvas);
    pressSpace = engine.CreateGameObject("Ready", superPower);
    pressSpace->SetActive(false);
    superPower->SetActive(false);
    // The tuples hold addresses of fixture members, so the loop fills them.
    for (auto [stick, group, pad] : {std::tuple{&moveStick, &moveGroup, Joystick::GamepadStick::Left},
                                     std::tuple{&aimStick, &aimGroup, Joystick::GamepadStick::Right}}) {
        GameObject* panel = engine.CreateGameObject("StickPanel", canvas);
        *group = panel->AddComponent<CanvasGroup>();
        *stick = Child<Joystick>("Stick", panel);
        (*stick)->gamepadStick = pad;
    }
}

void ShipFixture::BuildRun() {
    GameObject* camera = engine.CreateGameObject("Camera");
    shake = camera->AddComponent<CameraShake>();
    shake->shakeTime = 0;
    shake->enabled = false;
    run = AddRun();
    run->cameraShake = shake;
    run->boostUI = boostUI;
    run->superPower = superPower;
    run->pressSpace = pressSpace;
    bossCentre = engine.CreateGameObject("PlayerSpawnDuringBoss");
    // Away from the origin, Launch's default, so a return here can be told apart.
    bossCentre->transform.localPosition = {5, 7, 0};
    run->playerSpawnDuringBoss = bossCentre;
}

}  // namespace af::test
