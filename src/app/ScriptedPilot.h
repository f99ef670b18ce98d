#pragma once
// Newcomer pilots for tuning the first minute: instead of the autopilot's steering, the ship is flown
// the way a player who has not learnt the game yet might fly it. "idle" touches nothing (the ship sits
// where it starts and its turret keeps its first aim); "circles" holds the move stick on a slow turn, so
// the ship flies round and round and never aims. The menus, the game over and the restart are flown as
// usual.
#include <optional>
#include <string_view>

#include "platform/math/Vector.h"

namespace af {

enum class PilotStyle { Full, Idle, Circles };

// "idle" or "circles"; nothing for any other word.
std::optional<PilotStyle> PilotStyleNamed(std::string_view name);

// Seconds a circling ship takes for one round: at 8 units a second, a loop about 15 units across (the
// view is about 43 x 24), a newcomer sweeping round the middle of the screen.
inline constexpr double kCirclePeriod = 6;

// The move stick of a scripted pilot at this game time (zero for an idle one).
Vector2 ScriptedMoveStick(PilotStyle style, double gameTime);

}  // namespace af
