#pragma once
// Plain shapes for screen overlays drawn straight into a DrawList (advertisement cards, the leaderboard
// screen): outlines, discs, rings and thick lines on the white page, in screen pixels.
#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"

namespace af::overlay {

void Frame(DrawList& out, Vector2 topLeft, Vector2 bottomRight, float thickness, Color color);
void Disc(DrawList& out, Vector2 centre, float radius, Color color, int segments = 40);
// The part of a ring from angle a0 to a1 (radians, 0 at the top, clockwise on screen).
void RingArc(DrawList& out, Vector2 centre, float innerRadius, float outerRadius, float a0, float a1, Color color,
             int segments = 48);
void Line(DrawList& out, Vector2 a, Vector2 b, float thickness, Color color);
// The scale of a 1920x1080 layout on the current screen.
float LayoutScale();

}  // namespace af::overlay
