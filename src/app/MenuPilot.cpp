#include "app/MenuPilot.h"

#include <string>

#include "app/AutopilotShopper.h"
#include "app/ScreenLog.h"
#include "menu/GalaxyScript.h"
#include "menu/MainCanvasScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusSystem.h"

namespace af {

namespace {

// One step of the first visit's tour: on this screen, press a key or tap the named button.
struct TourStep {
    const char* screen;
    KeyCode key;
    const char* button;  // tapped when the key is None
};
const TourStep kTour[] = {
    {"MainMenu", KeyCode::Down, nullptr},    // the first key shows the focus, on PLAY
    {"MainMenu", KeyCode::Down, nullptr},    // SHOP
    {"MainMenu", KeyCode::Down, nullptr},    // SETTINGS
    {"MainMenu", KeyCode::Return, nullptr},  // opens the settings
    {"Settings", KeyCode::None, "NextPage"},
    {"Settings", KeyCode::None, "NextPage"},
    {"Settings", KeyCode::Escape, nullptr},  // back to the main menu, focus still on SETTINGS
    {"MainMenu", KeyCode::Up, nullptr},      // the taps hid the focus: this shows it again
    {"MainMenu", KeyCode::Up, nullptr},      // SHOP
    {"MainMenu", KeyCode::Up, nullptr},      // PLAY
};
constexpr int kTourSteps = int(sizeof kTour / sizeof kTour[0]);

Button* FindButton(const Ref<GameObject>& root, const std::string& name) {
    if (!root) return nullptr;
    for (Button* b : root->GetComponentsInChildren<Button>())
        if (b->gameObject->name == name) return b;
    return nullptr;
}

bool MapUsable(MainCanvasScript& menu) {
    GameObject* map = menu.currentMap.get();
    const CanvasGroup* group = map ? map->GetComponent<CanvasGroup>() : nullptr;
    return !group || group->interactable;
}

}  // namespace

PlanetScript* MenuPilot::HighestPlayablePlanet(MainCanvasScript& menu) {
    GalaxyScript* galaxy = menu.galaxy();
    if (!galaxy) return nullptr;
    PlanetScript* best = nullptr;
    for (const Ref<PlanetScript>& p : galaxy->planets)
        if (PlanetScript* planet = p.get(); planet && planet->selectLevelButton && planet->selectLevelButton->interactable)
            best = planet;
    return best;
}

void MenuPilot::Press(ScriptedInputDevice& device, KeyCode key) {
    device.SetKey(key, true);
    held_ = key;
}

bool MenuPilot::Step(ScriptedInputDevice& device, const std::function<bool(Button&)>& tap) {
    if (held_ != KeyCode::None) {
        device.SetKey(held_, false);
        held_ = KeyCode::None;
    }
    MainCanvasScript* menu = MainCanvasScript::instance.get();
    if (!menu) return false;
    const double now = engine_.time.time;
    if (menu_.get() != menu) {
        // A new visit: let the menu show a moment before the first press.
        menu_.Reset(menu);
        if (++visits_ > 1) tourStep_ = kTourSteps;
        shopped_ = false;
        nextAt_ = now + pace;
    }
    AutopilotShopper* shopper = engine_.FindSystem<AutopilotShopper>();
    if (shopper && shopper->busy()) return true;
    if (now < nextAt_ || menu->targetAction != TransitionAction::DoNothing || menu->isRevealing()) return true;
    nextAt_ = now + pace;
    if (tourStep_ < kTourSteps && Tour(*menu, device, tap)) return true;
    if (!shopped_ && shopper && shopper->enabled && ScreenLog::CurrentScreen(engine_) == "MainMenu") {
        Shop(*menu, *shopper, tap);
        return true;
    }
    if (rewards.Step(*menu, ScreenLog::CurrentScreen(engine_), visits_, tap)) return true;
    Play(*menu, device, tap);
    return true;
}

void MenuPilot::Shop(MainCanvasScript& menu, AutopilotShopper& shopper, const std::function<bool(Button&)>& tap) {
    // Between runs, spend: in through the menu's shop button, out through the shop's back button.
    shopped_ = true;
    Ref<Button> open(FindButton(menu.mainMenuGO, "ShopButton"));
    Ref<Button> back(FindButton(menu.shopMenuGO, "BackButton"));
    shopper.OnMenuShown(
        [open, tap] {
            if (Button* b = open.get()) tap(*b);
        },
        [back, tap] {
            if (Button* b = back.get()) tap(*b);
        });
}

bool MenuPilot::Tour(MainCanvasScript& menu, ScriptedInputDevice& device, const std::function<bool(Button&)>& tap) {
    const TourStep& step = kTour[tourStep_];
    if (ScreenLog::CurrentScreen(engine_) != step.screen) {
        // Something else is on screen (a reveal took over, say): leave the tour and just play.
        tourStep_ = kTourSteps;
        return false;
    }
    ++tourStep_;
    if (step.key != KeyCode::None) {
        Press(device, step.key);
        return true;
    }
    const Ref<GameObject>& screen = std::string(step.screen) == "Settings" ? menu.settingsMenuGO : menu.mainMenuGO;
    if (Button* b = FindButton(screen, step.button)) tap(*b);
    return true;
}

void MenuPilot::Play(MainCanvasScript& menu, ScriptedInputDevice& device, const std::function<bool(Button&)>& tap) {
    const std::string screen = ScreenLog::CurrentScreen(engine_);
    if (screen == "MainMenu") {
        // Enter when the focus is on PLAY (as the tour leaves it), else a tap on it.
        Button* play = FindButton(menu.mainMenuGO, "PlayButton");
        const FocusSystem* focus = engine_.FindSystem<FocusSystem>();
        if (focus && play && focus->focused() == play)
            Press(device, KeyCode::Return);
        else if (play)
            tap(*play);
        return;
    }
    if (screen == "LevelSelect") {
        if (!MapUsable(menu)) return;
        PlanetScript* planet = HighestPlayablePlanet(menu);
        if (planet && planet->selectLevelButton)
            tap(*planet->selectLevelButton);
        else
            Press(device, KeyCode::Escape);
        return;
    }
    if (screen == "LevelDialog") {
        // The dialog's focus starts on its PLAY button. The fade and the loading screen follow.
        Press(device, KeyCode::Return);
        nextAt_ = engine_.time.time + 3 * pace;
        return;
    }
    // Any other screen: back to the main menu.
    Press(device, KeyCode::Escape);
}

}  // namespace af
