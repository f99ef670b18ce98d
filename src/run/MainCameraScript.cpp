#include "run/MainCameraScript.h"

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
    // A quick look at another preset during play: nothing is saved and particles stay as they are.
    if (Input::GetKeyDown(KeyCode::Alpha1)) {
        QualitySettings::SetQualityLevel(0);
        if (PostProcessVolume* v = volume.get()) v->enabled = false;
    }
    if (Input::GetKeyDown(KeyCode::Alpha2)) {
        QualitySettings::SetQualityLevel(1);
        SetEffects(true, false);
    }
    if (Input::GetKeyDown(KeyCode::Alpha3)) {
        QualitySettings::SetQualityLevel(2);
        SetEffects(true, true);
    }
}

}  // namespace af
