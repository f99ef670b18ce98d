#pragma once
// The autopilot's way through the main menu, with the input a player uses: on the first visit it
// tours the menu with the keyboard (the focus moves down to the settings, the tutorial is paged with
// taps, Escape goes back); on every visit the shopper spends the coins (in and out through the shop's
// buttons), then the pilot opens the level map (Enter on PLAY), taps the highest playable planet, and
// starts the run from the dialog with Enter. Each step
// waits for the screens to stand still, so a screenshot at any time shows a settled screen or a slide.
#include <functional>

#include "app/AutopilotRewards.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace af {

class AutopilotShopper;
class Button;
class MainCanvasScript;
class PlanetScript;

class MenuPilot {
public:
    explicit MenuPilot(Engine& engine) : engine_(engine) {}

    // One frame's look at the menu; false when no menu is open (the caller flies the run).
    // `tap` presses a button with the pilot's finger.
    bool Step(ScriptedInputDevice& device, const std::function<bool(Button&)>& tap);

    // Seconds each step leaves the screen on show.
    double pace = 0.8;
    // The reward flows: the coin rush advertisement now and then, double score when the dialog offers it.
    RewardsPilot rewards;
    int visits() const { return visits_; }

    // The planet the pilot would pick: the last playable one of the map shown.
    static PlanetScript* HighestPlayablePlanet(MainCanvasScript& menu);

private:
    void Press(ScriptedInputDevice& device, KeyCode key);
    bool Tour(MainCanvasScript& menu, ScriptedInputDevice& device, const std::function<bool(Button&)>& tap);
    void Play(MainCanvasScript& menu, ScriptedInputDevice& device, const std::function<bool(Button&)>& tap);
    void Shop(MainCanvasScript& menu, AutopilotShopper& shopper, const std::function<bool(Button&)>& tap);

    Engine& engine_;
    Ref<MainCanvasScript> menu_;
    int visits_ = 0;
    int tourStep_ = 0;
    bool shopped_ = false;  // this visit's shopping is done
    double nextAt_ = 0;
    KeyCode held_ = KeyCode::None;
};

}  // namespace af
