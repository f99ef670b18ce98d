// Hits and explosions, from the tick of a bullet landing to the boom of a dead boss.
#include <algorithm>
#include <cmath>

#include "content/sound/EffectShaping.h"
#include "content/sound/SoundEffects.h"

namespace af::sound {

using synth::Biquad;
using synth::Buffer;
using synth::Wave;

namespace {

NoiseBurst Debris(float decay, const synth::Sweep& cutoff, float grainHz, uint32_t seed, float q = 0.9f) {
    return {.decay = decay, .mode = Biquad::Mode::LowPass, .cutoff = cutoff, .q = q, .grainHz = grainHz, .seed = seed};
}

Blast MakeBlast(float seconds, const NoiseBurst& noise, const synth::Sweep& thump, float thumpDecay,
                float thumpGain, float drive) {
    return {.seconds = seconds, .noise = noise, .thump = thump, .thumpDecay = thumpDecay, .thumpGain = thumpGain,
            .drive = drive};
}

}  // namespace

AudioClip EnemyHit() {
    // Heard for every bullet that lands: barely more than a click with a pitch.
    Buffer tick = GlideTone(Wave::Sine, {2600.0f, 1700.0f, 0.015f}, 0.035f, 0.006f);
    const NoiseBurst snap{.seconds = 0.035f, .decay = 0.003f, .mode = Biquad::Mode::HighPass,
                          .cutoff = {5000.0f, 5000.0f, 0.0f}, .seed = 21};
    Place(tick, RenderNoise(snap), 0.0f, 0.6f);
    return FinishEffect("enemy_hit", std::move(tick), 0.26f);
}

AudioClip EnemyDies() {
    Buffer boom = RenderBlast(MakeBlast(0.4f, Debris(0.08f, {5000.0f, 400.0f, 0.25f}, 9000.0f, 4),
                                        {180.0f, 50.0f, 0.15f}, 0.07f, 0.7f, 1.5f));
    return FinishEffect("enemy_dies", std::move(boom), 0.6f);
}

AudioClip BigEnemyDies() {
    // A heavier blast with a smaller second one right behind it, as the big ship breaks apart.
    Buffer boom = RenderBlast(MakeBlast(0.7f, Debris(0.16f, {4000.0f, 250.0f, 0.5f}, 3500.0f, 5),
                                        {130.0f, 35.0f, 0.3f}, 0.18f, 1.0f, 2.5f));
    Buffer second = RenderBlast(MakeBlast(0.55f, Debris(0.08f, {5000.0f, 500.0f, 0.3f}, 7000.0f, 6),
                                          {170.0f, 60.0f, 0.15f}, 0.07f, 0.7f, 1.5f));
    Place(boom, second, 0.09f, 0.6f);
    FadeTail(boom, 0.15f);
    return FinishEffect("big_enemy_dies", std::move(boom), 0.8f);
}

AudioClip ShipLosesLife() {
    // Coarse sample-and-hold noise gives the crunch of metal; the falling saw is the ship's
    // systems powering down.
    Buffer crash = RenderBlast(MakeBlast(0.9f, Debris(0.22f, {6000.0f, 300.0f, 0.5f}, 1500.0f, 8),
                                         {100.0f, 28.0f, 0.45f}, 0.3f, 1.3f, 4.0f));
    Buffer powerDown = GlideTone(Wave::Saw, {420.0f, 60.0f, 0.6f}, 0.9f, 0.25f);
    FilterSweep(powerDown, Biquad::Mode::LowPass, {1500.0f, 1500.0f, 0.0f}, 0.7f);
    Place(crash, powerDown, 0.0f, 0.35f);
    FadeTail(crash, 0.25f);
    return FinishEffect("ship_loses_life", std::move(crash), 0.88f);
}

AudioClip SuperPower() {
    // Air rushes in for 0.42 s, then everything around the ship goes up at once.
    const float boomAt = 0.42f;
    Buffer blast = Silence(boomAt + 1.35f);
    const NoiseBurst rush{.seconds = 0.45f, .decay = 0.0f, .mode = Biquad::Mode::BandPass,
                          .cutoff = {250.0f, 5000.0f, 0.45f}, .q = 1.5f, .seed = 14};
    Buffer whoosh = RenderNoise(rush);
    Place(whoosh, GlideTone(Wave::Sine, {60.0f, 200.0f, 0.45f}, 0.45f, 0.0f), 0.0f, 0.4f);
    Shape(whoosh, [](float t) { float u = std::min(t / 0.45f, 1.0f); return u * u; });
    Place(blast, whoosh, 0.0f, 0.8f);
    Buffer boom = RenderBlast(MakeBlast(1.35f, Debris(0.4f, {6000.0f, 150.0f, 1.0f}, 2000.0f, 9, 1.1f),
                                        {90.0f, 26.0f, 0.6f}, 0.5f, 1.5f, 3.0f));
    Place(blast, boom, boomAt);
    FadeTail(blast, 0.4f);
    return FinishEffect("super_power", std::move(blast), 0.89f);
}

AudioClip BossExplosion() {
    // Eight of these go off while a boss dies, so they are weighty but not the final boom.
    Buffer boom = RenderBlast(MakeBlast(0.85f, Debris(0.2f, {3500.0f, 200.0f, 0.6f}, 2500.0f, 7, 1.2f),
                                        {110.0f, 30.0f, 0.4f}, 0.25f, 1.1f, 3.0f));
    FadeTail(boom, 0.25f);
    return FinishEffect("boss_explosion", std::move(boom), 0.75f);
}

namespace {

// C major, voiced wide, swelling up through an opening filter: the victory over the boom.
Buffer TriumphChord(float seconds) {
    static constexpr float kNotes[] = {130.81f, 196.0f, 261.63f, 329.63f, 392.0f, 523.25f};
    Buffer chord = Silence(seconds);
    uint32_t seed = 30;
    for (float hz : kNotes) {
        Place(chord, GlideTone(Wave::Saw, {hz, hz, 0.0f}, seconds, 0.9f, seed++), 0.0f, 0.3f);
        Place(chord, GlideTone(Wave::Saw, {hz * 1.004f, hz * 1.004f, 0.0f}, seconds, 0.9f, seed++), 0.0f, 0.3f);
    }
    FilterSweep(chord, Biquad::Mode::LowPass, {600.0f, 3200.0f, 0.3f}, 0.9f);
    Shape(chord, [](float t) { return std::min(t / 0.04f, 1.0f); });
    return chord;
}

}  // namespace

AudioClip BossKilled() {
    Buffer finale = RenderBlast(MakeBlast(2.2f, Debris(0.45f, {5000.0f, 180.0f, 1.1f}, 1800.0f, 10, 1.1f),
                                          {85.0f, 25.0f, 0.7f}, 0.55f, 1.5f, 3.0f));
    Place(finale, TriumphChord(2.08f), 0.12f, 0.5f);
    FadeTail(finale, 0.5f);
    return FinishEffect("boss_killed", std::move(finale), 0.89f);
}

}  // namespace af::sound
