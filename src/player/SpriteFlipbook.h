#pragma once
// Shows a run of pictures one after another on the object's sprite (an explosion's fireball), once,
// then hides the sprite. Timed in game time, so it slows with slow motion and halts in the pause.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

class SpriteFlipbook : public Component {
public:
    std::vector<const Sprite*> frames;
    float duration = 0.5f;  // seconds for the whole run

    void Awake() override;
    void Update() override;

private:
    void Show(float elapsedSeconds);
    Ref<SpriteRenderer> sr;
    float elapsed = 0;
};

}  // namespace af
