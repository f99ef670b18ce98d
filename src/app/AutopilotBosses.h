#pragma once
// What the autopilot adds to its view in a boss fight: the line of a laser that is only warning yet
// (and, for the sweeping eye laser, where the beam is about to be), a wider berth around the demon while
// it pursues, and around the ship boss while it spins and sprays.
#include "app/Autopilot.h"
#include "app/PilotScene.h"

namespace af {

void AddBossDangers(const PilotScene& scene, PilotView& view);

}  // namespace af
