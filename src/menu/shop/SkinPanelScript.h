#pragma once
// The panel of one skin: its name, the ship preview, and either the buy button (never pressable; it
// names the checkpoint that unlocks the skin) or the use button ("USE", or "ACTIVE" for the skin in use).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class Button;
class SkinPanelPreview;
class Text;
struct PlayerSkinSO;

class SkinPanelScript : public Component {
public:
    Ref<Text> name;
    Ref<SkinPanelPreview> skinPanelPreview;
    int unlockedAtLevelInt = 0;
    Ref<GameObject> buyButtonGO;
    Ref<GameObject> useButtonGO;
    Ref<Button> buyButton;
    Ref<Button> useButton;
    Ref<Text> buyButtonText;
    Ref<Text> useButtonText;

    std::string Name() const;
    void set_Name(const std::string& text);
    // Needs UnlockedAtLevel set first: it decides between the skin's look and the locked one.
    void set_SkinSo(const PlayerSkinSO* skin);
    int UnlockedAtLevel() const { return unlockedAtLevelInt; }
    void set_UnlockedAtLevel(int level);
    void set_IsOwned(bool owned);
    void set_IsActive(bool active);
};

}  // namespace af
