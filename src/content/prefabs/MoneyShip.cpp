/*
 * Assembles the coin rush ship directly in the engine and returns pointers to its root, controller
 * and turning part. The root carries the body, trigger and body picture; the hub and turret parts
 * hang under the turning part, and the trail under the root. The controller is filled in along the
 * way, so the whole assembly sits between the begin and end of one build.
 */
#include "content/prefabs/MoneyShip.h"

#include <string>

#include "content/art/SpriteNames.h"
#include "content/prefabs/PlayerShip.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace af {
namespace {

SpriteRenderer* Look(GameObject* o, std::string_view sprite, int order) {
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteLibrary::Get()[std::string(sprite)];
    sr->sortingOrder = order;
    return sr;
}

}  // namespace

MoneyShip BuildMoneyShip(Engine& engine, Vector3 position) {
    // Holds back waking until EndBuild, because the controller is added well before its skins,
    // trail and speed are set.
    engine.BeginBuild();
    MoneyShip ship;
    ship.root = engine.CreateGameObject("Player");
    ship.root->tag = "Player";
    ship.root->transform.localPosition = position;
    ship.root->AddComponent<Rigidbody2D>();
    // The gameplay ship's own trigger: coins are taken at the same reach.
    ship.root->AddComponent<BoxCollider2D>()->size = {1.0f, 1.2f};
    SpriteRenderer* body = Look(ship.root, sprites::kShipBody[0], kShipSortingOrder);
    ship.controller = ship.root->AddComponent<PlayerMoneyController>();
    PlayerMoneyController& c = *ship.controller;
    // The body goes in first and turret parts 1 to 3 follow, so a picture's index in this list
    // depends on the order of these pushes.
    c.srs.push_back(body);

    ship.playerRotate = engine.CreateGameObject("playerRotate", ship.root);
    // The hub takes no skin picture (as on the gameplay ship); the three parts above it do.
    Look(engine.CreateGameObject("hub", ship.playerRotate), sprites::kTurretBase, kShipSortingOrder + 1);
    for (int part = 1; part <= 3; ++part) {
        GameObject* o = engine.CreateGameObject("turret" + std::to_string(part), ship.playerRotate);
        // Part numbers start at 1 but the sprite row at 0. With the ship at order 20 and the hub
        // at 21, the parts draw at 22, 23 and 24.
        c.srs.push_back(Look(o, sprites::kShipTurret[0][size_t(part - 1)], kShipSortingOrder + 1 + part));
    }
    c.trail = BuildShipTrail(engine, ship.root);
    c.playerSkinSo = PlayerSkinAssets();
    c.playerRotate = ship.playerRotate;
    c.moveSpeed = PlayerController::kBaseMoveSpeed;
    engine.EndBuild();
    return ship;
}

}  // namespace af
