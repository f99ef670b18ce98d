#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace af {
namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr const char* kDefaultParticleSprite = "fx/soft";
// Counts like 100 x 0.7f land a hair under the whole number in floats; this keeps them whole.
constexpr float kCountSlack = 1e-4f;

// Each system draws from its own generator so that how many particles fly (which the graphics quality
// changes) never shifts the game's own random sequence; seeds follow creation order, so a seeded run
// still looks the same every time.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    uint32_t x = ++counter * 2654435761u;
    return x ? x : 1u;
}
}  // namespace

float ParticleSystem::densityScale = 1.0f;

void ParticleSystem::Awake() {
    RegisterIn(&RenderWorld::particles, this, slot_);
    randomState_ = NextSeed();
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) PlaySelf();
}

void ParticleSystem::OnDestroy() { UnregisterFrom(&RenderWorld::particles, this, slot_); }

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren || !gameObject) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* ps : gameObject->GetComponentsInChildren<ParticleSystem>(true)) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren || !gameObject) {
        playing_ = false;
        return;
    }
    for (ParticleSystem* ps : gameObject->GetComponentsInChildren<ParticleSystem>(true)) ps->playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::PlaySelf() {
    std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
    playing_ = true;
    elapsed_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Keep the pool as large as the cap, so emission never allocates during play.
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::Update() { Simulate(engine().time.deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Live particles first, so the ones emitted below start at the emitter this frame.
    const float keep = std::max(0.f, 1 - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity *= keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    elapsed_ += dt;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= elapsed_ + 1e-6f)
        EmitScaled(static_cast<float>(bursts[nextBurst_++].count));
    if (emissionRate > 0) {
        rateCarry_ += emissionRate * dt * densityScale;
        const int n = static_cast<int>(rateCarry_ + kCountSlack);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (elapsed_ >= duration) {
        if (looping && duration > 0) {
            elapsed_ = std::fmod(elapsed_, duration);
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::EmitScaled(float count) {
    // The fraction left over carries to the next burst, so low density thins bursts evenly instead of
    // rounding small ones away.
    densityCarry_ += count * densityScale;
    const int n = static_cast<int>(densityCarry_ + kCountSlack);
    densityCarry_ -= static_cast<float>(n);
    Emit(n);
}

float ParticleSystem::Random01() {
    uint32_t x = randomState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const Vector3 origin = transform().position();
    const float upAngle = (transform().rotationZ() + 90.f) * kDegToRad;
    auto between = [this](float a, float b) { return a + (b - a) * Random01(); };
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle = upAngle + (Random01() - 0.5f) * spreadDegrees * kDegToRad;
        const float speed = between(startSpeedMin, startSpeedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.position = origin.xy();
        if (shapeRadius > 0) {
            const float r = shapeRadius * std::sqrt(Random01()), a = Random01() * 6.2831853f;
            p.position += Vector2{std::cos(a) * r, std::sin(a) * r};
        }
        p.lifetime = std::max(between(startLifetimeMin, startLifetimeMax), 1e-3f);
        p.size = between(startSizeMin, startSizeMax);
        p.rotation = Random01() * 360.f;
        p.color = startColor;
        particles_.push_back(p);
    }
}

const Sprite* ParticleSystem::drawSprite() const {
    if (sprite) return sprite;
    static const Sprite square{};
    const Sprite* soft = SpriteLibrary::Get().Find(kDefaultParticleSprite);
    return soft ? soft : &square;
}

}  // namespace af
