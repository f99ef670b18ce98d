/*
 * Turns a RenderWorld into draw calls: Build fixes the frame's view mapping, Collect gathers and
 * sorts sprites and particle systems into one list, and each item's world corners are mapped to
 * target pixels, culled and emitted as quads. The view fields must be set before any item is
 * added, since ToTarget and Visible read them.
 */
#include "platform/render/WorldLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace af {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}

void WorldLayer::Collect(RenderWorld& world) {
    items_.clear();
    for (SpriteRenderer* s : world.sprites.items())
        if (s->sprite && s->color.a > 0 && s->isActiveAndEnabled())
            items_.push_back({s->sortingOrder, s->drawSequence(), s, nullptr});
    for (ParticleSystem* p : world.particles.items())
        if (p->particleCount() > 0 && p->isActiveAndEnabled())
            items_.push_back({p->sortingOrder, p->drawSequence(), nullptr, p});
    // Sprites and particle systems share one order, so they can interleave. std::sort is not
    // stable; the sequence decides between equal sorting orders.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

void WorldLayer::Build(RenderWorld& world, const Camera& camera, float targetWidth, float targetHeight,
                       DrawList& out) {
    width_ = targetWidth;
    height_ = targetHeight;
    centre_ = camera.transform().position().xy();
    // Pixels per world unit: a 1080 pixel high target with orthographicSize 5 gives 1080 / 10 =
    // 108. The floor keeps a zero or negative size from dividing by zero or flipping the view.
    ppu_ = targetHeight / (2 * std::max(camera.orthographicSize, 1e-4f));
    drawnSprites_ = drawnParticles_ = 0;
    Collect(world);
    for (const Item& item : items_) {
        if (item.sprite)
            AddSprite(*item.sprite, out);
        else
            AddParticles(*item.particles, out);
    }
}

bool WorldLayer::Visible(const Vector2 c[4]) const {
    // Tests the bounding box, so a rotated quad near a corner may pass without covering a pixel;
    // one that just touches an edge passes too.
    const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return maxX >= 0 && maxY >= 0 && minX <= width_ && minY <= height_;
}

void WorldLayer::AddSprite(const SpriteRenderer& s, DrawList& out) {
    Vector2 corners[4];
    if (!s.WorldCorners(corners)) return;
    for (Vector2& c : corners) c = ToTarget(c);
    if (!Visible(corners)) return;
    out.AddQuad(s.sprite, corners, s.color, s.blend);
    ++drawnSprites_;
}

void WorldLayer::AddParticles(const ParticleSystem& ps, DrawList& out) {
    const Sprite* sprite = ps.drawSprite();
    // The particle's size is the length of the sprite's longer side: a 64x32 sprite at size 2 gets
    // half extents 1 and 0.5.
    const float longest = float(std::max(std::max(sprite->w, sprite->h), 1));
    const float aspectW = float(sprite->w) / longest, aspectH = float(sprite->h) / longest;
    for (const ParticleSystem::Particle& p : ps.particles()) {
        // At age 1.5 of lifetime 2, t is 0.75, so a shrinking particle of size 4 is drawn at size
        // 1.
        const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        const float size = ps.shrink ? p.size * (1 - t) : p.size;
        Color color = p.color;
        if (ps.fadeOut) color.a *= 1 - t;
        if (size <= 0 || color.a <= 0) continue;
        const float hw = size * aspectW * 0.5f, hh = size * aspectH * 0.5f;
        const float c = std::cos(p.rotation * kDegToRad), s = std::sin(p.rotation * kDegToRad);
        const Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        Vector2 corners[4];
        // Rotates about the particle's centre in world space, before ToTarget flips y.
        for (int i = 0; i < 4; ++i)
            corners[i] = ToTarget(
                {p.position.x + local[i].x * c - local[i].y * s, p.position.y + local[i].x * s + local[i].y * c});
        if (!Visible(corners)) continue;
        out.AddQuad(sprite, corners, color, ps.blend);
        ++drawnParticles_;
    }
}

}  // namespace af
