#pragma once
// Development: plays the --finger options, each a finger held on the screen for a span of game time,
// to picture and try touch play on a machine without a touch screen. In a window the fingers arrive as
// touch events in the window's own event queue, so they take the path a real touch screen's take; a
// headless run holds them on its scripted device.
#include <vector>

#include "app/Options.h"
#include "platform/input/Input.h"

namespace af {

class FingerScript {
public:
    // `scripted`: the headless run's device, or nullptr in a window.
    FingerScript(std::vector<Options::Finger> fingers, ScriptedInputDevice* scripted);
    // Puts down and lifts the fingers whose time has come; called once a frame.
    void Step(double gameTime);

private:
    enum class Phase { Waiting, Down, Lifted };
    struct Finger {
        Options::Finger place;
        Phase phase = Phase::Waiting;
    };
    void Put(int index, bool down);

    std::vector<Finger> fingers_;
    ScriptedInputDevice* scripted_;
};

}  // namespace af
