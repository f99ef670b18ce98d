#include "player/PlayShootSound.h"

#include "platform/core/Engine.h"
#include "player/GameplayLinks.h"

namespace af {

void PlayShootSound::Update() {
    const double now = engine().time.time;
    if (now + gameplay::kTimeTolerance < soundDelay) return;
    if (gameplay::State(GameState::PLAY) == GameState::DEAD) return;
    gameplay::PlaySound(3);
    // A rate of 0 would never come due again; the sound then simply stops.
    soundDelay = fireRate > 0 ? now + 1.0 / fireRate : now + 1e9;
}

}  // namespace af
