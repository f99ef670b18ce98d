#pragma once
// The gameplay camera's graphics quality: the platform's quality preset, the post-processing volume on
// the camera, and its bloom and lens distortion. It applies the saved setting on its first frame and
// lets the digit keys 1, 2 and 3 choose low, medium or high during a run: the same as choosing it on
// the settings screen (stored, particles following), with a short notice of the choice.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Text.h"

#include <string>

namespace af {

class MainCameraScript : public Component {
public:
    Ref<PostProcessVolume> volume;
    // Shown with the quality's name for kNoticeSeconds after a digit key; may be absent.
    Ref<Text> qualityNotice;
    static constexpr double kNoticeSeconds = 1.5;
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
    void ChooseWithKey(int qualityLevel);
    Routine ShowNotice(std::string text);
    RoutineHandle noticeHandle_;
};

}  // namespace af
