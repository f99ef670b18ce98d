/*
 * Parses a pilot style's name and computes its stick position from game time alone.
 */
#include "app/ScriptedPilot.h"

#include <cmath>

namespace af {

std::optional<PilotStyle> PilotStyleNamed(std::string_view name) {
    if (name == "idle") return PilotStyle::Idle;
    if (name == "circles") return PilotStyle::Circles;
    return std::nullopt;
}

Vector2 ScriptedMoveStick(PilotStyle style, double gameTime) {
    if (style != PilotStyle::Circles) return {};
    // At 1.5 s this is a quarter turn: stick about (0, 1).
    const double a = 2 * 3.14159265358979 * gameTime / kCirclePeriod;
    return {float(std::cos(a)), float(std::sin(a))};
}

}  // namespace af
