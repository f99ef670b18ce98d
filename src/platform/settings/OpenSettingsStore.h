#pragma once
// Start-up of the settings store: finds the save directory, opens or creates settings.db there,
// and never lets a bad file or an unusable disk stop the game. What happened is returned as
// messages for the player (also written to the debug log).
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/SaveWrites.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/StoreLock.h"

namespace af {

struct SettingsOpenResult {
    StoreLock lock;                        // held shared while the file store is in use; before `store`
                                           // so that it is let go only after the store has closed
    std::unique_ptr<SettingsStore> store;  // never null
    std::string path;                      // the settings file used, or the one that could not be
    std::vector<std::string> messages;     // empty when all went as usual
    bool persistent = false;               // false: settings live in memory for this session only
};

// `saveDirOrEmpty` is the --save-dir option; empty means $XDG_DATA_HOME/astrofray, else
// $HOME/.local/share/astrofray. The directory is created with its parents when missing.
// A file that is not a settings store is moved aside to settings.db.corrupt-YYYYMMDD-HHMMSS and a
// fresh store is started (holding its intact rows when only some rows were bad), but only while no
// other running copy of the game uses it (settings.db.lock tells); a directory or file that cannot
// be used leaves an in-memory store.
// Without `savesWrittenBack` (a browser tab whose save another tab holds) the store is read as usual
// and the player is told that what this copy banks will not be kept.
SettingsOpenResult OpenSettingsStore(const std::string& saveDirOrEmpty, bool savesWrittenBack = SavesWrittenBack());

}  // namespace af
