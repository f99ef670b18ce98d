#include "PlayerTestSupport.h"

namespace af::test {

namespace {

template <class T>
T* Add(Engine& engine, const std::string& name, GameObject* parent) {
    return engine.CreateGameObject(name, parent)->AddComponent<T>();
}

}  // namespace

std::vector<GameObject*> ShipFixture::AllNamed(const std::string& name) const {
    std::vector<GameObject*> out;
    // Every tag the ship's objects use, plus untagged effects.
    for (const char* tag : {"Untagged", "playerBullet", "instakill", "PowerUp", "Coin"})
        for (GameObject* o : engine.FindGameObjectsWithTag(tag))
            if (o->name == name) out.push_back(o);
    return out;
}

void ShipFixture::BuildHud() {
    GameObject* canvas = engine.CreateGameObject("HUD");
    hud = canvas->AddComponent<UIManager>();
    hud->scoreUI = Add<Text>(engine, "Score", canvas);
    hud->scoreMultiplerUI = Add<Text>(engine, "ScoreMultiplier", canvas);
    hud->in_Game_MoneyUI = Add<Text>(engine, "Coins", canvas);
    hud->skillBar = Add<Image>(engine, "SkillBar", canvas);
    hud->playerIcon = Add<Image>(engine, "ShipIcon", canvas);
    hpUI = Add<Text>(engine, "Lives", canvas);
    boostUI = engine.CreateGameObject("Boosts", canvas);
    for (const char* name : {"Damage", "Speed", "FireRate", "Score"})
        Add<Image>(engine, name, boostUI)->gameObject->SetActive(false);
    superPower = engine.CreateGameObject("SuperPower", canvas);
    pressSpace = engine.CreateGameObject("Ready", superPower);
    pressSpace->SetActive(false);
    superPower->SetActive(false);
    for (auto [stick, group, pad] : {std::tuple{&moveStick, &moveGroup, Joystick::GamepadStick::Left},
                                     std::tuple{&aimStick, &aimGroup, Joystick::GamepadStick::Right}}) {
        GameObject* panel = engine.CreateGameObject("StickPanel", canvas);
        *group = panel->AddComponent<CanvasGroup>();
        *stick = Add<Joystick>(engine, "Stick", panel);
        (*stick)->gamepadStick = pad;
    }
}

void ShipFixture::BuildRun() {
    GameObject* camera = engine.CreateGameObject("Camera");
    shake = camera->AddComponent<CameraShake>();
    shake->shakeTime = 0;
    shake->enabled = false;
    run = engine.CreateGameObject("GameManager")->AddComponent<GameManager>();
    run->cameraShake = shake;
    run->boostUI = boostUI;
    run->superPower = superPower;
    run->pressSpace = pressSpace;
    bossCentre = engine.CreateGameObject("PlayerSpawnDuringBoss");
    bossCentre->transform.localPosition = {5, 7, 0};
    run->playerSpawnDuringBoss = bossCentre;
}

}  // namespace af::test
