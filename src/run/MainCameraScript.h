#pragma once
// The gameplay camera's graphics quality: the platform's quality preset, the post-processing volume on
// the camera, and its bloom and lens distortion. It applies the saved setting on its first frame and
// lets the digit keys 1, 2 and 3 switch the preset during a run (without saving it).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/PostProcessVolume.h"

namespace af {

class MainCameraScript : public Component {
public:
    Ref<PostProcessVolume> volume;
    // The volume's effect settings, found on creation; null when the camera has no volume.
    BloomSettings* bloom = nullptr;
    LensDistortionSettings* lensDistortion = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // 2 high, 1 medium, 0 low; particles follow (off at low) through the handoff record. Other values
    // change nothing.
    void SetGraphicSetting(int qualityLevel);

private:
    void SetEffects(bool volumeOn, bool bloomAndLens);
};

}  // namespace af
