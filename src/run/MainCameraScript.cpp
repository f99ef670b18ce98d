#include "run/MainCameraScript.h"

#include "menu/PlayerSettings.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"

namespace af {

void MainCameraScript::Awake() {
    volume.Reset(GetComponent<PostProcessVolume>());
    if (PostProcessVolume* v = volume.get()) {
        bloom = &v->bloom;
        lensDistortion = &v->lensDistortion;
    }
}

void MainCameraScript::Start() {
    // Reads the saved choice; writing it is the settings menu's business.
    if (SaveManager* save = SaveManager::GetInstance()) SetGraphicSetting(save->graphicsQuality());
}

void MainCameraScript::SetEffects(bool volumeOn, bool bloomAndLens) {
    PostProcessVolume* v = volume.get();
    if (!v) return;
    v->enabled = volumeOn;
    bloom->enabled = bloomAndLens;
    lensDistortion->enabled = bloomAndLens;
}

void MainCameraScript::SetGraphicSetting(int qualityLevel) {
    ApplicationManager* record = ApplicationManager::GetInstance();
    switch (qualityLevel) {
        case 2:
            QualitySettings::SetQualityLevel(2);
            SetEffects(true, true);
            if (record) record->doParticle = true;
            break;
        case 1:
            QualitySettings::SetQualityLevel(1);
            SetEffects(true, false);
            if (record) record->doParticle = true;
            break;
        case 0:
            QualitySettings::SetQualityLevel(0);
            // Low switches the whole volume off and leaves its effects as they were.
            if (PostProcessVolume* v = volume.get()) v->enabled = false;
            if (record) record->doParticle = false;
            break;
        default:
            break;
    }
}

void MainCameraScript::Update() {
    // A digit key chooses a quality for good, as the settings screen does, and says which it chose.
    const KeyCode keys[3] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
    for (int level = 0; level < 3; ++level)
        if (Input::GetKeyDown(keys[level])) ChooseWithKey(level);
}

void MainCameraScript::ChooseWithKey(int qualityLevel) {
    SetGraphicSetting(qualityLevel);
    if (SaveManager* save = SaveManager::GetInstance()) save->set_graphicsQuality(qualityLevel);
    StopRoutine(noticeHandle_);
    noticeHandle_ = StartRoutine(ShowNotice(std::string("GRAPHICS: ") + GraphicsQualityName(qualityLevel)));
}

Routine MainCameraScript::ShowNotice(std::string text) {
    Text* label = qualityNotice.get();
    if (!label) co_return;
    label->text = text;
    label->gameObject->SetActive(true);
    // Real time: a quality chosen while paused is still read and then goes.
    co_await WaitForSecondsRealtime(kNoticeSeconds);
    if (Text* shown = qualityNotice.get()) shown->gameObject->SetActive(false);
}

}  // namespace af
