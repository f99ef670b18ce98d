#include "run/UIManager.h"

#include "platform/render/QualitySettings.h"

namespace af {

Ref<UIManager> UIManager::instance;

// Always the HUD of the scene opened last: a new scene's holder replaces the old registration.
void UIManager::Awake() { instance.Reset(this); }

void UIManager::SetQuality(int index) { QualitySettings::SetQualityLevel(index); }

}  // namespace af
