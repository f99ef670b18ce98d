/*
 * Builds each shape from flat-coloured rectangles or triangles and hands them to the caller's
 * DrawList, keeping no state between calls. Curves are cut into straight-edged slices, and sine
 * for x with minus cosine for y puts angle 0 at the top.
 */
#include "platform/render/OverlayShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace af::overlay {
namespace {
DrawVertex V(Vector2 p, Color c) { return {p, c, {0.5f, 0.5f}}; }
}  // namespace

void Frame(DrawList& out, Vector2 tl, Vector2 br, float t, Color c) {
    out.AddRect(nullptr, tl, {br.x, tl.y + t}, c);
    out.AddRect(nullptr, {tl.x, br.y - t}, br, c);
    // The sides stop short of the top and bottom bars, so a translucent colour is not blended
    // twice at the corners.
    out.AddRect(nullptr, {tl.x, tl.y + t}, {tl.x + t, br.y - t}, c);
    out.AddRect(nullptr, {br.x - t, tl.y + t}, {br.x, br.y - t}, c);
}

void Disc(DrawList& out, Vector2 centre, float radius, Color c, int segments) {
    std::vector<DrawVertex> v;
    v.reserve(size_t(segments) * 3);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * float(M_PI) * float(i) / float(segments), a1 = 2 * float(M_PI) * float(i + 1) / float(segments);
        v.push_back(V(centre, c));
        v.push_back(V({centre.x + radius * std::sin(a0), centre.y - radius * std::cos(a0)}, c));
        v.push_back(V({centre.x + radius * std::sin(a1), centre.y - radius * std::cos(a1)}, c));
    }
    out.AddTriangles(kWhitePage, v);
}

void RingArc(DrawList& out, Vector2 centre, float r0, float r1, float a0, float a1, Color c, int segments) {
    if (a1 <= a0) return;
    // Rounded up so a short arc is no coarser than the full ring: one radian at 48 segments is
    // 7.6, so 8 pieces.
    const int n = std::max(1, int(std::ceil(float(segments) * (a1 - a0) / (2 * float(M_PI)))));
    std::vector<DrawVertex> v;
    v.reserve(size_t(n) * 6);
    auto at = [&](float r, float a) { return Vector2{centre.x + r * std::sin(a), centre.y - r * std::cos(a)}; };
    for (int i = 0; i < n; ++i) {
        const float s = a0 + (a1 - a0) * float(i) / float(n), e = a0 + (a1 - a0) * float(i + 1) / float(n);
        const Vector2 p0 = at(r0, s), p1 = at(r1, s), p2 = at(r1, e), p3 = at(r0, e);
        for (Vector2 p : {p0, p1, p2, p0, p2, p3}) v.push_back(V(p, c));
    }
    out.AddTriangles(kWhitePage, v);
}

void Line(DrawList& out, Vector2 a, Vector2 b, float t, Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    // Half the thickness, at right angles to the line: from (0, 0) to (10, 0) with t = 4, n is (0,
    // 2).
    const Vector2 n{-dy / len * t / 2, dx / len * t / 2};
    const Vector2 p0{a.x + n.x, a.y + n.y}, p1{b.x + n.x, b.y + n.y}, p2{b.x - n.x, b.y - n.y}, p3{a.x - n.x, a.y - n.y};
    out.AddTriangles(kWhitePage, {V(p0, c), V(p1, c), V(p2, c), V(p0, c), V(p2, c), V(p3, c)});
}

// The smaller ratio, so the layout fits both ways: 2560x1080 gives 1, not 1.33.
float LayoutScale() { return std::min(float(Screen::width()) / 1920.f, float(Screen::height()) / 1080.f); }

}  // namespace af::overlay
