#pragma once
// The handoff record: what one scene tells the next (the stage to start, where the loading scene goes)
// and the game-wide values set in the first scene (growth parameters, shop catalogue, particles on or
// off). It outlives scenes but is never saved.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

// The shop's catalogue records (menu/shop/); only the shop and the catalogue's loader need them whole.
namespace shop {
struct Upgrade;
struct Ability;
struct Skin;
}  // namespace shop

enum class LoadTarget : int32_t { MainMenu = 0, Gameplay = 1, Coins = 2 };

class ApplicationManager : public Component {
public:
    // Out of line: the catalogue's element types are complete only where the record is made.
    ApplicationManager();
    ~ApplicationManager() override;

    static ApplicationManager* GetInstance() { return _instance.get(); }

    LoadTarget loadTarget = LoadTarget::MainMenu;
    int selectedLevel = 0;
    bool scoreMultiplierActivated = false;
    std::vector<shop::Upgrade> upgrades;
    std::vector<shop::Ability> abilities;
    std::vector<shop::Skin> skins;
    float multiplier = 0.1f;
    int levelReset = 10;
    bool doParticle = true;

    void Awake() override;

private:
    static Ref<ApplicationManager> _instance;
};

}  // namespace af
