#include "coinrush/PlayerMoneyController.h"

#include <algorithm>
#include <string>

#include "coinrush/MoneyAreaManager.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/Saturating.h"
#include "player/ActiveSkin.h"
#include "player/CoinPickup.h"
#include "run/GameplayLinks.h"

namespace af {

void PlayerMoneyController::Start() { DressInSkin(); }

void PlayerMoneyController::DressInSkin() {
    const PlayerSkinSO* skin = ActiveSkin(playerSkinSo, "PlayerMoneyController");
    if (!skin) return;
    for (size_t i = 0; i < srs.size() && i <= 3; ++i) {
        SpriteRenderer* sr = srs[i].get();
        if (!sr) continue;
        if (i == 0)
            sr->sprite = skin->shipBodySR;
        else if (i < skin->turretSR.size())
            sr->sprite = skin->turretSR[i];
        sr->color = skin->color;
    }
    if (ParticleSystem* exhaust = trail.get()) exhaust->startColor = skin->color;
}

void PlayerMoneyController::Update() {
    // Always in control: there is no run state here.
    steering.Move(transform(), joystick_Move.get(), moveSpeed);
    KeepInBounds();
    GameObject* part = playerRotate.get();
    steering.Aim(part ? &part->transform : nullptr, joystick_Rotate.get());
}

void PlayerMoneyController::KeepInBounds() {
    if (!(boundsMin.x < boundsMax.x && boundsMin.y < boundsMax.y)) return;
    Vector3 p = transform().position();
    p.x = std::clamp(p.x, boundsMin.x, boundsMax.x);
    p.y = std::clamp(p.y, boundsMin.y, boundsMax.y);
    transform().SetPosition(p);
}

void PlayerMoneyController::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject->tag == "Coin") CoinPickup(*other.gameObject);
}

void PlayerMoneyController::CoinPickup(GameObject& coin) {
    MoneyAreaManager* area = MoneyAreaManager::instance.get();
    // Once the visit has ended its total is banked; a coin now would be counted and never paid.
    if (!area || !area->isOpen()) return;
    // The sparkle plays whatever the particle setting: here it is the whole reward's feedback.
    const std::optional<int> value = TakeCoin(coin, /*sparkle=*/true, "PlayerMoneyController");
    if (!value) return;
    area->totalCoin = SaturatingAdd(area->totalCoin, *value);
    area->coinsPickedUp += 1;
    gameplay::SetText(area->coinText, "Coin : " + FormatN0(area->totalCoin));
}

}  // namespace af
