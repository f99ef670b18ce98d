#include "content/prefabs/PlayerShip.h"

#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/SpriteNames.h"
#include "platform/render/Sprite.h"

namespace af {
namespace {

const Sprite* Picture(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

void BuildTurret(Engine& engine, PlayerShip& ship) {
    ship.playerRotate = engine.CreateGameObject("playerRotate", ship.root);
    ship.turret = engine.CreateGameObject("turret", ship.playerRotate);
    for (int stage = 0; stage < kGunStages; ++stage) {
        GameObject* gun = engine.CreateGameObject("gunStage" + std::to_string(stage), ship.turret);
        auto* sr = gun->AddComponent<SpriteRenderer>();
        sr->sprite = stage == 0 ? Picture(sprites::kTurretBase) : Picture(sprites::kShipTurret[0][size_t(stage - 1)]);
        sr->sortingOrder = kShipSortingOrder + 1 + stage;
        ship.turretSRs.push_back(sr);
        // The muzzles spread a little with each stage so stacked guns do not fire through one point.
        GameObject* muzzle = engine.CreateGameObject("shootPoint", gun);
        muzzle->transform.localPosition = {0, 0.85f + 0.05f * float(stage), 0};
        ship.shootPoints.push_back(muzzle);
        // A new ship has one gun stage: only the hub shows until an upgrade is picked up.
        if (stage > 0) gun->SetActive(false);
    }
}

void BuildTrail(Engine& engine, PlayerShip& ship) {
    ship.trailEffect = engine.CreateGameObject("trail", ship.root);
    ship.trailEffect->transform.localPosition = {0, -0.7f, 0};
    ship.trailEffect->transform.localEulerAngles.z = 180;  // emits backwards, out of the engine
    auto* ps = ship.trailEffect->AddComponent<ParticleSystem>();
    ps->startColor = SkinStyles()[0].primary;
    ps->looping = true;
    ps->emissionRate = 45;
    ps->spreadDegrees = 25;
    ps->startSpeedMin = 1.5f;
    ps->startSpeedMax = 3.0f;
    ps->startLifetimeMin = 0.25f;
    ps->startLifetimeMax = 0.5f;
    ps->startSizeMin = 0.15f;
    ps->startSizeMax = 0.35f;
    ps->shrink = true;
    ps->sortingOrder = kShipSortingOrder - 1;
    ship.playerTrail = ps;
}

void BuildSuperPower(Engine& engine, PlayerShip& ship) {
    GameObject* blast = engine.CreateGameObject("superPower", ship.root);
    ship.superPowerCollider = blast->AddComponent<BoxCollider2D>();
    ship.superPowerCollider->size = {16, 16};
    ship.superPowerCollider->enabled = false;
    auto* ps = blast->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->sprite = Picture(sprites::kSpark);
    ps->startColor = SkinStyles()[0].accent;
    ps->bursts = {{0, 160}};
    ps->duration = 0.2f;
    ps->startSpeedMin = 14;
    ps->startSpeedMax = 26;
    ps->startLifetimeMin = 0.3f;
    ps->startLifetimeMax = 0.6f;
    ps->startSizeMin = 0.3f;
    ps->startSizeMax = 0.7f;
    ps->drag = 2;
    ps->sortingOrder = kShipSortingOrder + 10;
    ps->maxParticles = 200;
    ship.superPowerEffect = ps;
}

}  // namespace

PlayerShip BuildPlayerShip(Engine& engine, Vector3 position) {
    PlayerShip ship;
    ship.root = engine.CreateGameObject("Player");
    ship.root->tag = "Player";
    ship.root->transform.localPosition = position;
    ship.rb = ship.root->AddComponent<Rigidbody2D>();
    ship.collider = ship.root->AddComponent<BoxCollider2D>();
    ship.collider->size = {1.0f, 1.2f};
    ship.shipBodySR = ship.root->AddComponent<SpriteRenderer>();
    ship.shipBodySR->sprite = Picture(sprites::kShipBody[0]);
    ship.shipBodySR->sortingOrder = kShipSortingOrder;
    BuildTurret(engine, ship);
    BuildTrail(engine, ship);
    BuildSuperPower(engine, ship);
    return ship;
}

}  // namespace af
