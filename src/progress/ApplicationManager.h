#pragma once
// The handoff record: what one scene tells the next (the stage to start, where the loading scene goes)
// and the game-wide values set in the first scene (growth parameters, shop catalogue, particles on or
// off). It outlives scenes but is never saved.
#include <cstdint>
#include <vector>

#include "menu/shop/ShopRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

enum class LoadTarget : int32_t { MainMenu = 0, Gameplay = 1, Coins = 2 };

class ApplicationManager : public Component {
public:
    static ApplicationManager* GetInstance() { return _instance.get(); }

    LoadTarget loadTarget = LoadTarget::MainMenu;
    int selectedLevel = 0;
    bool scoreMultiplierActivated = false;
    std::vector<ShopUpgrade> upgrades;
    std::vector<ShopAbility> abilities;
    std::vector<ShopSkin> skins;
    float multiplier = 0.1f;
    int levelReset = 10;
    bool doParticle = true;

    void Awake() override;

private:
    static Ref<ApplicationManager> _instance;
};

}  // namespace af
