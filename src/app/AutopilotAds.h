#pragma once
// The autopilot's way through the screens that services put over the game: an advertisement card is
// watched until it may be closed (a rewarded one until its reward is earned) and then closed with a tap on
// its close control, as a thumb would; a leaderboard screen is closed with Escape.
#include "platform/input/Input.h"

namespace af {

class ServiceScreensPilot {
public:
    // One frame; true while such a screen is up (the pilot then leaves everything else alone).
    bool Frame(ScriptedInputDevice& device);

private:
    bool tapHeld_ = false;
    bool escapeHeld_ = false;
};

}  // namespace af
