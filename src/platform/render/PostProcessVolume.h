#pragma once
// Full-screen effects applied to the drawn scene: vignette, bloom and lens distortion. The volume can be
// switched off as a whole (component enabled flag) and each effect on its own.
#include "platform/core/Component.h"
#include "platform/render/RenderWorld.h"

namespace af {

struct VignetteSettings {
    bool enabled = true;
    float intensity = 0.28f;  // 0..1
    Color color{0, 0, 0, 1};
};
struct BloomSettings {
    bool enabled = true;
    float intensity = 1.0f;
    float threshold = 0.6f;
};
struct LensDistortionSettings {
    bool enabled = true;
    float intensity = -0.25f;  // negative: barrel, positive: pincushion
};

class PostProcessVolume : public Component {
public:
    VignetteSettings vignette;
    BloomSettings bloom;
    LensDistortionSettings lensDistortion;

    static PostProcessVolume* active();  // the first enabled volume of the current engine
    void Awake() override;
    void OnDestroy() override;

private:
    RenderSlot slot_;
};

}  // namespace af
