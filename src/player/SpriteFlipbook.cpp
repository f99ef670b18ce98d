/*
 * Picks the picture by the elapsed share of the duration, starting in Awake so the first shows
 * before any Update.
 */
#include "player/SpriteFlipbook.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace af {

void SpriteFlipbook::Awake() {
    sr.Reset(GetComponent<SpriteRenderer>());
    Show(0);
}

void SpriteFlipbook::Update() {
    elapsed += engine().time.deltaTime;
    Show(elapsed);
}

void SpriteFlipbook::Show(float t) {
    SpriteRenderer* renderer = sr.get();
    if (!renderer || frames.empty()) return;
    if (duration <= 0 || t >= duration) {
        renderer->enabled = false;
        return;
    }
    const size_t n = frames.size();
    // With 4 frames over 0.5 s, t = 0.3 gives index 2; min keeps rounding from reaching n.
    const size_t frame = std::min(n - 1, static_cast<size_t>(t / duration * float(n)));
    renderer->sprite = frames[frame];
}

}  // namespace af
