#include "player/CoinPickup.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "player/CoinValue.h"
#include "run/GameplayLinks.h"
#include "run/Sound.h"

namespace af {

namespace {

// A taken coin lingers this long, its sparkle playing and its look hidden, before it is removed.
constexpr double kCoinLinger = 0.5;

}  // namespace

std::optional<int> TakeCoin(GameObject& coin, bool sparkle, const std::string& who) {
    CoinValue* value = coin.GetComponent<CoinValue>();
    if (!value) {
        Debug::Log(who + ": coin " + coin.name + " has no CoinValue; it cannot be collected");
        return std::nullopt;
    }
    // Collected already and waiting to be removed: a second touch gives nothing.
    if (!value->canTake) return std::nullopt;
    Engine& engine = coin.engine();
    gameplay::PlaySound(CoinSound(engine.random.Range(0, kCoinSoundCount)));
    value->canTake = false;
    if (sparkle)
        if (ParticleSystem* effect = value->coinEffect.get()) effect->Play();
    if (Transform* look = coin.transform.GetChild(0)) look->gameObject->SetActive(false);
    engine.Destroy(&coin, kCoinLinger);
    return value->coinValue;
}

}  // namespace af
