#include "player/PlayShootSound.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "run/GameplayLinks.h"

namespace af {

void PlayShootSound::Update() {
    const double now = engine().time.time;
    if (!Time::Reached(now, soundDelay)) return;
    if (gameplay::State(GameState::PLAY) == GameState::DEAD) return;
    gameplay::PlaySound(Sound::PeriodicShot);
    // A rate of 0 would never come due again; the sound then simply stops.
    soundDelay = fireRate > 0 ? now + 1.0 / fireRate : now + 1e9;
}

}  // namespace af
