#pragma once
// Builds the world layer of a frame: every live sprite renderer and particle system, ordered by sorting
// order and then by creation, as quads in the scene target's pixels. Whatever lies wholly outside the
// view is left out.
#include <cstdint>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderWorld.h"

namespace af {

class ParticleSystem;
class SpriteRenderer;

class WorldLayer {
public:
    void Build(RenderWorld& world, const Camera& camera, float targetWidth, float targetHeight, DrawList& out);
    int drawnSprites() const { return drawnSprites_; }
    int drawnParticles() const { return drawnParticles_; }

private:
    struct Item {
        int order;
        uint64_t sequence;
        SpriteRenderer* sprite;
        ParticleSystem* particles;
    };
    void Collect(RenderWorld& world);
    void AddSprite(const SpriteRenderer& s, DrawList& out);
    void AddParticles(const ParticleSystem& ps, DrawList& out);
    bool Visible(const Vector2 corners[4]) const;
    // The camera's mapping with its centre and scale read once a frame.
    Vector2 ToTarget(Vector2 world) const {
        return {width_ * 0.5f + (world.x - centre_.x) * ppu_, height_ * 0.5f - (world.y - centre_.y) * ppu_};
    }

    std::vector<Item> items_;
    Vector2 centre_;
    float ppu_ = 1;
    float width_ = 0, height_ = 0;
    int drawnSprites_ = 0, drawnParticles_ = 0;
};

}  // namespace af
