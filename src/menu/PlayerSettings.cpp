#include "menu/PlayerSettings.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Application.h"
#include "progress/SaveManager.h"

namespace af {

void ApplySoundLevels(const SaveManager& save) {
    AudioBackend::SetChannelVolumes(save.musicVolume(), save.effectsVolume());
}

void ApplyScreenMode(const SaveManager& save) { Application::SetFullScreen(save.fullScreen() == 1); }

}  // namespace af
