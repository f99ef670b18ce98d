/*
 * Turns the saved skin number into an entry of the ship's list, logging whenever it has to fall
 * back.
 */
#include "player/ActiveSkin.h"

#include "platform/core/Debug.h"
#include "platform/settings/PlayerPrefs.h"
#include "progress/SaveManager.h"

namespace af {

const PlayerSkinSO* ActiveSkin(const std::vector<PlayerSkinRef>& skins, const std::string& who) {
    if (skins.empty()) {
        Debug::Log(who + ": no skins on the ship; it keeps the look it was built with");
        return nullptr;
    }
    int index = PlayerPrefs::GetInt(SaveManager::kActiveSkinKey, 0);
    // With three skins, a stored -1 or 3 falls back to 0, as does an empty entry. Entry 0 itself
    // may be empty, and the result is then null.
    if (index < 0 || index >= static_cast<int>(skins.size()) || !skins[size_t(index)]) {
        Debug::Log(who + ": \"" + std::string(SaveManager::kActiveSkinKey) + "\" holds " + std::to_string(index) +
                   ", which is no skin; wearing skin 0");
        index = 0;
    }
    return skins[size_t(index)].get();
}

}  // namespace af
