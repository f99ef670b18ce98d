#pragma once
// The ship of the coin rush area: it wears the active skin, moves and aims exactly as the gameplay ship
// does (the shared ShipSteering), and collects the coins it touches, with a coin sound, the coin's
// sparkle and the area's running total. There are no enemies, weapons or lives here.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Joystick.h"
#include "player/PlayerSkinSO.h"
#include "player/ShipSteering.h"

namespace af {

class PlayerMoneyController : public Component {
public:
    std::vector<PlayerSkinRef> playerSkinSo;  // by skin number
    std::vector<Ref<SpriteRenderer>> srs;     // 0 the body, 1..3 the turret parts
    float moveSpeed = 8;
    float rotateSpeed = 0;  // scene value that no behaviour reads
    Ref<GameObject> playerRotate;
    Ref<Joystick> joystick_Move;
    Ref<Joystick> joystick_Rotate;
    Ref<ParticleSystem> trail;  // the exhaust, tinted with the skin like the rest of the ship

    // The camera stands still over the field, so the ship is kept where it can be seen: inside these
    // bounds (world units), unless they are empty.
    Vector2 boundsMin, boundsMax;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void DressInSkin();
    void KeepInBounds();
    void CoinPickup(GameObject& coin);

    ShipSteering steering;
};

}  // namespace af
