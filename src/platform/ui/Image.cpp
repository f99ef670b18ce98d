#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace af {

namespace {

constexpr float kTwoPi = 6.28318530718f;

struct Painter {
    DrawList& out;
    const Canvas& canvas;
    const Sprite* sprite;
    Color color;

    // A rectangle in canvas units showing the part uvMin..uvMax (sprite-local, v from the bottom).
    void Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax) const {
        if (max.x <= min.x || max.y <= min.y) return;
        out.AddRect(sprite, canvas.CanvasToScreen({min.x, max.y}), canvas.CanvasToScreen({max.x, min.y}), color,
                    BlendMode::Alpha, uvMin, uvMax);
    }
    // The same with its corners already in screen pixels (top-left, bottom-right).
    void ScreenQuad(Vector2 topLeft, Vector2 bottomRight, Vector2 uvMin, Vector2 uvMax) const {
        if (bottomRight.x <= topLeft.x || bottomRight.y <= topLeft.y) return;
        out.AddRect(sprite, topLeft, bottomRight, color, BlendMode::Alpha, uvMin, uvMax);
    }
    // Where a sprite-local point lands in the sprite's page (v from the top there).
    Vector2 PageUv(Vector2 local) const {
        if (!sprite || sprite->page == kWhitePage) return {0.5f, 0.5f};
        const Vector2 page = SpriteLibrary::Get().PageSize(sprite->page);
        return {(sprite->x + local.x * sprite->w) / page.x, (sprite->y + (1 - local.y) * sprite->h) / page.y};
    }
    DrawVertex Vertex(Vector2 canvasPoint, const Rect& r) const {
        const Vector2 size = r.size();
        const Vector2 local{(canvasPoint.x - r.min.x) / size.x, (canvasPoint.y - r.min.y) / size.y};
        return {canvas.CanvasToScreen(canvasPoint), color, PageUv(local)};
    }
};

// The largest rectangle of the sprite's proportions inside r, kept at the same pivot point.
Rect FitAspect(const Rect& r, const Sprite& s, Vector2 pivot) {
    const Vector2 size = r.size();
    if (size.x <= 0 || size.y <= 0 || s.w <= 0 || s.h <= 0) return r;
    const float aspect = float(s.w) / float(s.h);
    Vector2 fit = size;
    if (size.x / size.y > aspect)
        fit.x = size.y * aspect;
    else
        fit.y = size.x / aspect;
    const Vector2 at{r.min.x + size.x * pivot.x, r.min.y + size.y * pivot.y};
    Rect out;
    out.min = {at.x - fit.x * pivot.x, at.y - fit.y * pivot.y};
    out.max = out.min + fit;
    return out;
}

// Nine pieces: corners keep their size, edges stretch one way, the middle both. The border is in sprite
// pixels, one canvas unit each, and shrinks when the rectangle is too small to hold two of them. The
// cuts between pieces go on whole screen pixels, shared by the pieces on both sides: cut at a fraction,
// each piece's edge is rounded on its own and a renderer leaves a one-pixel gap (a dark seam across the
// panel) or an overlap between them. The picture side is cut on whole sprite pixels, since the border is.
void Sliced(const Painter& p, const Rect& r) {
    const Sprite& s = *p.sprite;
    const Vector2 size = r.size();
    const float bx = std::min(s.border, size.x * 0.5f), by = std::min(s.border, size.y * 0.5f);
    const float ux = std::min(0.5f, s.border / float(s.w)), vy = std::min(0.5f, s.border / float(s.h));
    const float canvasXs[4] = {r.min.x, r.min.x + bx, r.max.x - bx, r.max.x};
    const float canvasYs[4] = {r.min.y, r.min.y + by, r.max.y - by, r.max.y};
    float xs[4], ys[4];  // screen pixels; ys run downward, as the rows go up the canvas
    for (int i = 0; i < 4; ++i) {
        xs[i] = std::round(p.canvas.CanvasToScreen({canvasXs[i], 0}).x);
        ys[i] = std::round(p.canvas.CanvasToScreen({0, canvasYs[i]}).y);
    }
    const float us[4] = {0, ux, 1 - ux, 1};
    const float vs[4] = {0, vy, 1 - vy, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.ScreenQuad({xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}, {us[col], vs[row]},
                         {us[col + 1], vs[row + 1]});
}

// Where the ray from the centre at `angle` (clockwise from straight up) leaves the rectangle.
Vector2 EdgePoint(const Rect& r, float angle) {
    const Vector2 c = r.center(), half = r.size() * 0.5f;
    const float dx = std::sin(angle), dy = std::cos(angle);
    float t = 1e30f;
    if (std::abs(dx) > 1e-6f) t = std::min(t, half.x / std::abs(dx));
    if (std::abs(dy) > 1e-6f) t = std::min(t, half.y / std::abs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

// A clockwise pie from the top: a fan from the centre through every corner it passes.
void Radial(const Painter& p, const Rect& r, float fill) {
    const Vector2 half = r.size() * 0.5f;
    const float end = fill * kTwoPi;
    const float corner = std::atan2(half.x, half.y);  // angle of the top-right corner
    const float corners[4] = {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner};
    std::vector<Vector2> rim{EdgePoint(r, 0)};
    for (float a : corners)
        if (a < end) rim.push_back(EdgePoint(r, a));
    rim.push_back(EdgePoint(r, end));

    std::vector<DrawVertex> tris;
    const DrawVertex centre = p.Vertex(r.center(), r);
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(p.Vertex(rim[i], r));
        tris.push_back(p.Vertex(rim[i + 1], r));
    }
    const int page = p.sprite ? p.sprite->page : kWhitePage;
    const bool paintedAll = !p.sprite || (p.sprite->opaqueMin == Vector2{0, 0} && p.sprite->opaqueMax == Vector2{1, 1});
    if (page == kWhitePage || paintedAll) {
        p.out.AddTriangles(page, tris);
        return;
    }
    // Only the sprite's painted part is on its page (what lies around it there is other sprites'), so
    // the fan is cut to it, as every quad is.
    const Sprite& s = *p.sprite;
    const Vector2 size = r.size();
    const Vector2 a = p.canvas.CanvasToScreen({r.min.x + s.opaqueMin.x * size.x, r.min.y + s.opaqueMin.y * size.y});
    const Vector2 b = p.canvas.CanvasToScreen({r.min.x + s.opaqueMax.x * size.x, r.min.y + s.opaqueMax.y * size.y});
    DrawList fan;
    fan.AddTriangles(s.page, tris);
    fan.ClipTo({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    p.out.Append(fan);
}

}  // namespace

void Image::Draw(DrawList& out, float groupAlpha) const {
    Rect r;
    const Canvas* canvas = nullptr;
    if (!CanvasRect(r, canvas)) return;
    const Painter p{out, *canvas, sprite, DrawColor(groupAlpha)};
    if (p.color.a <= 0 || r.size().x <= 0 || r.size().y <= 0) return;
    if (preserveAspect && sprite && type != Type::Sliced) r = FitAspect(r, *sprite, rectTransform()->pivot);

    if (type == Type::Sliced && sprite && sprite->border > 0) {
        Sliced(p, r);
        return;
    }
    if (type != Type::Filled) {
        p.Quad(r.min, r.max, {0, 0}, {1, 1});
        return;
    }
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (!(fill > 0)) return;  // NaN too
    const Vector2 size = r.size();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            p.Quad(r.min, {r.min.x + size.x * fill, r.max.y}, {0, 0}, {fill, 1});
            break;
        case FillMethod::Vertical:
            p.Quad(r.min, {r.max.x, r.min.y + size.y * fill}, {0, 0}, {1, fill});
            break;
        case FillMethod::Radial360:
            if (fill >= 1)
                p.Quad(r.min, r.max, {0, 0}, {1, 1});
            else
                Radial(p, r, fill);
            break;
    }
}

}  // namespace af
