#pragma once
// The player's sound levels and window mode, as stored by the settings screen, put into effect, and the
// names of the graphics qualities it offers. The
// first scene of a launch applies them once; the settings screen again at each change.
namespace af {

class SaveManager;

void ApplySoundLevels(const SaveManager& save);
// A graphics quality's name as the settings screen shows it (LOW, MEDIUM, HIGH; "" for other values).
const char* GraphicsQualityName(int level);
void ApplyScreenMode(const SaveManager& save);
// The full-screen key: flips the window mode and stores it as the settings screen's switch does, so
// that switch, and the next launch, show the mode the player chose.
void ToggleFullScreen();

}  // namespace af
