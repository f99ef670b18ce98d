/*
 * Passes the stored volumes and window mode on to the audio backend and the application; the
 * full-screen key also writes the store first.
 */
#include "menu/PlayerSettings.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Application.h"
#include "progress/SaveManager.h"

namespace af {

void ApplySoundLevels(const SaveManager& save) {
    AudioBackend::SetChannelVolumes(save.musicVolume(), save.effectsVolume());
}

const char* GraphicsQualityName(int level) {
    static const char* const kNames[3] = {"LOW", "MEDIUM", "HIGH"};
    return level >= 0 && level < 3 ? kNames[level] : "";
}

void ApplyScreenMode(const SaveManager& save) { Application::SetFullScreen(save.fullScreen() == 1); }

void ToggleFullScreen() {
    SaveManager* save = SaveManager::GetInstance();
    if (!save) {
        // Without a store the window still flips, but the choice is not kept.
        Application::SetFullScreen(!Application::fullScreen());
        return;
    }
    // The new value comes from the window's actual mode, so a differing stored one cannot swallow
    // the key press.
    save->set_fullScreen(Application::fullScreen() ? 0 : 1);
    ApplyScreenMode(*save);
}

}  // namespace af
