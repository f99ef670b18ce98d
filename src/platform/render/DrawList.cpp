/*
 * Collects quads, triangles and text into one shared vertex array and an ordered command list.
 * Neighbouring geometry with the same page and blend mode shares one command, whose firstVertex
 * and vertexCount describe a contiguous run. Text carries its string instead of vertices and ends
 * the run before it, so drawing order is kept. Quads are trimmed to the painted part of their
 * sprite before they become triangles. ClipTo and Append move vertices to new positions, so both
 * work out each firstVertex again.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace af {
namespace {
// Where a point given in sprite-local 0..1 (v from the bottom) lands in its page's 0..1 (v from the top).
Vector2 PageUv(const Sprite* sprite, Vector2 local) {
    if (!sprite || sprite->page == kWhitePage) return {0.5f, 0.5f};
    Vector2 page = SpriteLibrary::Get().PageSize(sprite->page);
    // Only v is flipped. A sprite at y 100, 50 high, on a page 200 high maps local v 1 to 100 /
    // 200 = 0.5 and local v 0 to 150 / 200 = 0.75.
    return {(sprite->x + local.x * sprite->w) / page.x, (sprite->y + (1 - local.y) * sprite->h) / page.y};
}

// Narrows [lo, hi] (a range of the picture along one axis) to the painted part [paintLo, paintHi]; the
// returned fractions say where the narrowed ends sit along the original range. False when nothing of
// the picture is left. Reversed ranges (a mirrored picture) are narrowed the same way.
bool ClipRange(float lo, float hi, float paintLo, float paintHi, float& from, float& to) {
    from = 0;
    to = 1;
    // A range of no length would divide by zero below, so it is kept whole even when it lies
    // outside the painted part.
    if (lo == hi) return true;
    const float a = std::min(lo, hi), b = std::max(lo, hi);
    const float ca = std::max(a, paintLo), cb = std::min(b, paintHi);
    if (ca >= cb) return false;
    // Dividing by the signed length handles mirroring: lo 1, hi 0 with paint 0.2..0.5 gives fa 0.8
    // and fb 0.5, so from is 0.5 and to is 0.8.
    const float fa = (ca - lo) / (hi - lo), fb = (cb - lo) / (hi - lo);
    from = std::min(fa, fb);
    to = std::max(fa, fb);
    return true;
}

// Corners run bottom-left, bottom-right, top-right, top-left; s goes from left to right and t from
// bottom to top.
Vector2 Bilinear(const Vector2 c[4], float s, float t) {
    const Vector2 bottom = c[0] + (c[1] - c[0]) * s, top = c[3] + (c[2] - c[3]) * s;
    return bottom + (top - bottom) * t;
}
}  // namespace

// Reusing the last command is sound only while its vertices end the array, so callers append
// theirs straight away and raise vertexCount by the same number. The reference points into
// commands_ and may dangle once another command is added.
DrawCommand& DrawList::GeometryCommand(int page, BlendMode blend) {
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        if (last.kind == DrawCommand::Kind::Geometry && last.page == page && last.blend == blend) return last;
    }
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Geometry;
    c.page = page;
    c.blend = blend;
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    return c;
}


void DrawList::AddQuad(const Sprite* sprite, const Vector2 corners[4], Color color, BlendMode blend, Vector2 uvMin,
                       Vector2 uvMax) {
    const int page = sprite ? sprite->page : kWhitePage;
    Vector2 at[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (sprite && page != kWhitePage) {
        float s0, s1, t0, t1;
        if (!ClipRange(uvMin.x, uvMax.x, sprite->opaqueMin.x, sprite->opaqueMax.x, s0, s1) ||
            !ClipRange(uvMin.y, uvMax.y, sprite->opaqueMin.y, sprite->opaqueMax.y, t0, t1))
            return;  // only transparent margin would be drawn
        // Corners and uv are cut by the same fractions, so the picture is trimmed rather than
        // squeezed. With uv 0..1 and paint 0.25..0.75 across, the middle half of the quad remains.
        if (s0 > 0 || s1 < 1 || t0 > 0 || t1 < 1) {
            at[0] = Bilinear(corners, s0, t0);
            at[1] = Bilinear(corners, s1, t0);
            at[2] = Bilinear(corners, s1, t1);
            at[3] = Bilinear(corners, s0, t1);
            const Vector2 span = uvMax - uvMin;
            const Vector2 lo = uvMin;
            uvMin = {lo.x + span.x * s0, lo.y + span.y * t0};
            uvMax = {lo.x + span.x * s1, lo.y + span.y * t1};
        }
    }
    DrawCommand& c = GeometryCommand(page, blend);
    const Vector2 local[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {at[i], color, PageUv(sprite, local[i])};
    // There is no index list, so the two corners on the diagonal, 0 and 2, are stored twice.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    c.vertexCount += 6;
}

void DrawList::AddRect(const Sprite* sprite, Vector2 topLeft, Vector2 bottomRight, Color color, BlendMode blend,
                       Vector2 uvMin, Vector2 uvMax) {
    // Starts at the bottom-left because AddQuad pairs corner 0 with uvMin, and v counts from the
    // bottom.
    const Vector2 corners[4] = {
        {topLeft.x, bottomRight.y}, {bottomRight.x, bottomRight.y}, {bottomRight.x, topLeft.y}, {topLeft.x, topLeft.y}};
    AddQuad(sprite, corners, color, blend, uvMin, uvMax);
}

void DrawList::AddTriangles(int page, const std::vector<DrawVertex>& vertices, BlendMode blend) {
    // Only whole triangles: a stray vertex would shift every later triangle of the batch.
    const size_t whole = vertices.size() - vertices.size() % 3;
    if (whole == 0) return;
    DrawCommand& c = GeometryCommand(page, blend);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(whole));
    c.vertexCount += static_cast<uint32_t>(whole);
}

void DrawList::AddText(const std::string& text, float fontSize, Color color, Vector2 boxMin, Vector2 boxMax,
                       TextAlign align, int wrapWidth) {
    // Text that would show nothing adds no command, so it does not split the geometry batch around
    // it.
    if (text.empty() || fontSize <= 0 || color.a <= 0) return;
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::Text;
    c.text = text;
    c.fontSize = fontSize;
    c.color = color;
    c.boxMin = boxMin;
    c.boxMax = boxMax;
    c.align = align;
    c.wrapWidth = wrapWidth;
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
}

void DrawList::Clear() {
    vertices_.clear();
    commands_.clear();
}

namespace {

DrawVertex LerpVertex(const DrawVertex& a, const DrawVertex& b, float t) {
    DrawVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return v;
}

// One edge of the clip rectangle: keeps the side where inside(v) >= 0 (a signed distance).
template <class Inside>
void ClipPolygon(std::vector<DrawVertex>& poly, Inside inside) {
    std::vector<DrawVertex> out;
    out.reserve(poly.size() + 2);
    for (size_t i = 0; i < poly.size(); ++i) {
        const DrawVertex& a = poly[i];
        const DrawVertex& b = poly[(i + 1) % poly.size()];
        const float da = inside(a.position), db = inside(b.position);
        if (da >= 0) out.push_back(a);
        // The distances have opposite signs here, so the divisor cannot be zero. With da 3 and db
        // -1 the cut lies 3 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(LerpVertex(a, b, da / (da - db)));
    }
    poly.swap(out);
}

}  // namespace

void DrawList::ClipTo(Vector2 min, Vector2 max) {
    std::vector<DrawVertex> kept;
    kept.reserve(vertices_.size());
    std::vector<DrawVertex> poly;
    for (DrawCommand& c : commands_) {
        if (c.kind == DrawCommand::Kind::Text) {
            if (c.clipped) {
                min = {std::max(min.x, c.clipMin.x), std::max(min.y, c.clipMin.y)};
                max = {std::min(max.x, c.clipMax.x), std::min(max.y, c.clipMax.y)};
            }
            c.clipped = true;
            c.clipMin = min;
            c.clipMax = max;
            c.firstVertex = static_cast<uint32_t>(kept.size());
            continue;
        }
        // The old range must be read before firstVertex is overwritten with the position in kept.
        const uint32_t first = c.firstVertex, end = c.firstVertex + c.vertexCount;
        c.firstVertex = static_cast<uint32_t>(kept.size());
        for (uint32_t i = first; i + 3 <= end; i += 3) {
            poly.assign(vertices_.begin() + i, vertices_.begin() + i + 3);
            ClipPolygon(poly, [&](Vector2 p) { return p.x - min.x; });
            ClipPolygon(poly, [&](Vector2 p) { return max.x - p.x; });
            ClipPolygon(poly, [&](Vector2 p) { return p.y - min.y; });
            ClipPolygon(poly, [&](Vector2 p) { return max.y - p.y; });
            // Each of the four cuts can add a corner, so a triangle may end with up to seven. The
            // result is convex, so a fan from corner 0 covers it; fewer than three corners add
            // nothing.
            for (size_t k = 1; k + 1 < poly.size(); ++k) {
                kept.push_back(poly[0]);
                kept.push_back(poly[k]);
                kept.push_back(poly[k + 1]);
            }
        }
        // A command whose triangles were all cut away stays in the list with a count of 0.
        c.vertexCount = static_cast<uint32_t>(kept.size()) - c.firstVertex;
    }
    vertices_.swap(kept);
}

void DrawList::Append(const DrawList& other) {
    for (const DrawCommand& c : other.commands_) {
        if (c.kind == DrawCommand::Kind::Text) {
            DrawCommand& t = commands_.emplace_back(c);
            t.firstVertex = static_cast<uint32_t>(vertices_.size());
            continue;
        }
        // Skipped before GeometryCommand is called, since an empty command could otherwise start a
        // new batch for nothing.
        if (c.vertexCount == 0) continue;
        // May return this list's own last command, so batches also merge across the seam between
        // the two lists.
        DrawCommand& g = GeometryCommand(c.page, c.blend);
        vertices_.insert(vertices_.end(), other.vertices_.begin() + c.firstVertex,
                         other.vertices_.begin() + c.firstVertex + c.vertexCount);
        g.vertexCount += c.vertexCount;
    }
}

}  // namespace af
