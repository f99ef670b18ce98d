#pragma once
// The player's sound levels and window mode, as stored by the settings screen, put into effect. The
// first scene of a launch applies them once; the settings screen again at each change.
namespace af {

class SaveManager;

void ApplySoundLevels(const SaveManager& save);
void ApplyScreenMode(const SaveManager& save);

}  // namespace af
