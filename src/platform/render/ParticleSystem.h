#pragma once
// Simple sprite particles: bursts and a steady rate, each particle flying straight with a speed, a size
// and a lifetime, fading out. Simulated in scaled game time; drawn in the world layer.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Sprite.h"

namespace af {

class ParticleSystem : public Component {
public:
    struct Burst {
        float time = 0;  // seconds after Play
        int count = 10;
    };
    // Settings (scene data).
    const Sprite* sprite = nullptr;  // defaults to the soft round particle
    Color startColor = Color::white();
    float startLifetimeMin = 0.5f, startLifetimeMax = 1.0f;
    float startSpeedMin = 2, startSpeedMax = 5;
    float startSizeMin = 0.2f, startSizeMax = 0.4f;  // world units
    float emissionRate = 0;                          // particles per second while playing
    std::vector<Burst> bursts;
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float shapeRadius = 0;       // emit from a disc of this radius
    float spreadDegrees = 360;   // around the object's up axis
    bool fadeOut = true;
    bool shrink = false;
    float drag = 0;              // speed lost per second, as a fraction
    BlendMode blend = BlendMode::Additive;
    int sortingOrder = 50;
    int maxParticles = 500;

    // Starts (or restarts) emission; with children, child particle systems play too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Fraction of particles actually emitted (graphics quality lowers it); applies to every system.
    static float densityScale;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1, size = 0.3f, rotation = 0;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    uint64_t drawSequence() const { return slot_.sequence; }
    // The sprite the particles are drawn with: `sprite`, else the library's soft dot, else a square.
    const Sprite* drawSprite() const;
    // Advances emission and the live particles by a span of game time (Update does it each frame).
    void Simulate(float dt);

private:
    void PlaySelf();
    void Emit(int count);
    void EmitScaled(float count);
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0, rateCarry_ = 0, densityCarry_ = 0;
    size_t nextBurst_ = 0;
    uint32_t randomState_ = 0;
    RenderSlot slot_;
};

}  // namespace af
