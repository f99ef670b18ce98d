#pragma once
// The coin rush holds while the player looks away. Its countdown runs in game time, and a visit paid
// for with an advertisement should not run out behind a minimised or unfocused window: when the window
// loses the focus the area stops (time scale 0) and says so; the next key, pad button or click goes on.
// Escape still leaves with the coins; the game's pace comes back whatever ends the hold.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class GameObject;

class CoinRushHold : public Component {
public:
    Ref<GameObject> notice;  // shown while held

    void Update() override;
    void OnDestroy() override;
    bool held() const { return held_; }

private:
    void Hold();
    void Release();
    bool held_ = false;
};

}  // namespace af
