// Explosions, sparks, rings and flashes, the plain helper sprites, and the backdrop's star tile and nebula.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

namespace {

SpriteImage PixelSprite() {
    VectorCanvas c(8, 8);
    c.Clear(Color::white());
    return MakeImage(sprites::kPixel, c, 8.0f);
}

SpriteImage SoftParticle() {
    VectorCanvas c(32, 32);
    c.FillCircle({16, 16}, 16, Paint::Radial({16, 16}, 16, {{0, Color::white()}, {0.35f, Rgb(1, 1, 1, 0.6f)}, {1, Rgb(1, 1, 1, 0)}}));
    return MakeImage(sprites::kSoftParticle, c, kWorldPixelsPerUnit);
}

// One frame of a fireball: a noisy hot core that grows, cools and breaks up, a thin shock ring,
// and debris flying out along fixed directions.
SpriteImage ExplosionFrame(int frame) {
    const float t = float(frame) / float(sprites::kExplosionFrames - 1);
    const int size = 128;
    const Vector2 mid{64, 64};
    VectorCanvas c(size, size);
    float radius = 14 + 30 * std::pow(t, 0.6f);
    float heat = 1 - t;
    c.Fill(Path().AddCircle(mid, radius * 1.45f), Paint::Shader([=](Vector2 p) {
        Vector2 d = p - mid;
        float r = d.magnitude() / radius;
        float n = Fbm3(d.x * 0.08f, d.y * 0.08f, float(frame) * 0.4f, 3, 77u) - 0.5f;
        float a = std::clamp((1.1f - r + n * 0.8f) * 2.5f, 0.0f, 1.0f);
        // Late frames burn out from the middle into a ragged ring of smoke.
        float hollow = std::clamp((t - 0.35f) * 1.6f, 0.0f, 1.0f);
        float inside = std::clamp((hollow * 0.9f - r + n * 0.5f * hollow) * 3.0f, 0.0f, 1.0f);
        a *= (1 - inside) * (1 - t * 0.55f);
        float temp = std::clamp((1.05f - r * 0.8f + n * 0.7f) * (1.15f - t), 0.0f, 1.0f);
        Color col = temp < 0.4f ? Mix(Rgb(0.35f, 0.06f, 0.1f), Rgb(1, 0.4f, 0.08f), temp / 0.4f)
                  : temp < 0.7f ? Mix(Rgb(1, 0.4f, 0.08f), Rgb(1, 0.85f, 0.3f), (temp - 0.4f) / 0.3f)
                                : Mix(Rgb(1, 0.85f, 0.3f), Rgb(1, 1, 0.92f), (temp - 0.7f) / 0.3f);
        return WithAlpha(col, a);
    }));
    if (frame > 0) {
        float ringR = 16 + 40 * std::sqrt(t);
        c.StrokeCircle(mid, ringR, 1.5f + 2.5f * heat, Rgb(1, 0.8f, 0.5f, 0.6f * heat), CanvasBlend::Additive);
    }
    Rng rng(2024);
    for (int i = 0; i < 12; ++i) {
        float a = rng.Uniform(0, 2 * kPi), speed = rng.Uniform(0.35f, 1.0f);
        float d0 = 10 + 56 * t * speed, len = (2 + 6 * heat) * speed;
        if (t > 0.7f) continue;
        Vector2 dir{std::cos(a), std::sin(a)};
        if (d0 + len > 60) continue;
        c.StrokeLine(mid + dir * d0, mid + dir * (d0 + len), 1.8f, Rgb(1, 0.85f, 0.5f, heat), CanvasBlend::Additive);
    }
    c.Glow(6, 1.2f);
    return MakeImage(sprites::kExplosion[std::size_t(frame)], c, kWorldPixelsPerUnit);
}

SpriteImage Ring(std::string_view name, int size, float radius, float width, Color line, Color inner) {
    VectorCanvas c(size, size);
    Vector2 mid{size * 0.5f, size * 0.5f};
    if (inner.a > 0) {
        c.FillCircle(mid, radius, Paint::Radial(mid, radius, {{0, WithAlpha(inner, 0)}, {0.7f, WithAlpha(inner, inner.a * 0.4f)}, {1, inner}}));
    }
    VectorCanvas lines(size, size);
    lines.StrokeCircle(mid, radius, width, line);
    lines.StrokeCircle(mid, radius, width * 0.35f, Mix(line, Color::white(), 0.7f));
    lines.Glow(radius * 0.12f + 3, 2.0f);
    c.Draw(lines);
    return MakeImage(name, c, kWorldPixelsPerUnit);
}

SpriteImage Spark() {
    VectorCanvas c(16, 48);
    Path streak = Path().AddEllipse({8, 24}, 2.6f, 20);
    c.Fill(streak, Paint::Linear({0, 4}, {0, 44}, {{0, Color::white()}, {0.4f, Rgb(1, 1, 1, 0.85f)}, {1, Rgb(1, 1, 1, 0)}}));
    c.Glow(3, 1.4f);
    return MakeImage(sprites::kSpark, c, kWorldPixelsPerUnit);
}

SpriteImage StarFlash(std::string_view name, int size, int spikes, float spikeWidth) {
    VectorCanvas c(size, size);
    float h = size * 0.5f;
    Vector2 mid{h, h};
    c.FillCircle(mid, h, Paint::Radial(mid, h, {{0, Color::white()}, {0.2f, Rgb(1, 1, 1, 0.55f)}, {1, Rgb(1, 1, 1, 0)}}));
    for (int i = 0; i < spikes; ++i) {
        float a = kPi * float(i) / float(spikes);
        Path spike = Path().Append(Path().AddEllipse({0, 0}, h - 1, spikeWidth), Affine::Translate(h, h) * Affine::Rotate(a));
        c.Fill(spike, Paint::Radial(mid, h, {{0, Color::white()}, {1, Rgb(1, 1, 1, 0)}}), CanvasBlend::Additive);
    }
    return MakeImage(name, c, kWorldPixelsPerUnit);
}

// Seamless star field on a plain deep blue, opaque. Stars near an edge are drawn again on the
// opposite side so the tile repeats without a seam. The nebula is a layer of its own (below): drawn
// into this small tile, its few bright clouds lined up in columns a tile apart.
SpriteImage Backdrop() {
    const int size = 512;
    VectorCanvas c(size, size);
    c.Clear(Rgb(0.04f, 0.05f, 0.13f));
    Rng rng(99);
    auto star = [&](Vector2 at, float r, Color col, bool flare) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                Vector2 q{at.x + float(dx * size), at.y + float(dy * size)};
                float reach = r * (flare ? 9.0f : 3.0f);
                if (q.x < -reach || q.y < -reach || q.x > size + reach || q.y > size + reach) continue;
                c.FillCircle(q, r * 3, Paint::Radial(q, r * 3, {{0, col}, {0.3f, WithAlpha(col, col.a * 0.45f)}, {1, WithAlpha(col, 0)}}),
                             CanvasBlend::Additive);
                if (flare) {
                    for (float a : {0.0f, kPi / 2}) {
                        Path spike = Path().Append(Path().AddEllipse({0, 0}, r * 9, r * 0.45f), Affine::Translate(q.x, q.y) * Affine::Rotate(a));
                        c.Fill(spike, Paint::Radial(q, r * 9, {{0, WithAlpha(col, 0.8f)}, {1, WithAlpha(col, 0)}}), CanvasBlend::Additive);
                    }
                }
            }
        }
    };
    for (int i = 0; i < 420; ++i) {
        Vector2 at{rng.Uniform(0, float(size)), rng.Uniform(0, float(size))};
        float r = rng.Uniform(0.35f, 0.9f);
        float hue = rng.Uniform(0, 1);
        Color col = hue < 0.6f ? Rgb(1, 1, 1, rng.Uniform(0.5f, 1)) : (hue < 0.8f ? Rgb(0.7f, 0.85f, 1, 0.9f) : Rgb(1, 0.85f, 0.7f, 0.9f));
        star(at, r, col, false);
    }
    for (int i = 0; i < 9; ++i) {
        Vector2 at{rng.Uniform(0, float(size)), rng.Uniform(0, float(size))};
        star(at, rng.Uniform(1.1f, 1.7f), Rgb(0.9f, 0.95f, 1, 1), true);
    }
    return MakeImage(sprites::kBackdrop, c, kWorldPixelsPerUnit);
}

// Seamless soft two-colour nebula, clear where there is no cloud. The backdrop stretches it over
// several screens, so one picture of it never shows a repeat.
SpriteImage Nebula() {
    const int size = 256;
    VectorCanvas c(size, size);
    Color violet = Rgb(0.42f, 0.14f, 0.62f), teal = Rgb(0.05f, 0.42f, 0.6f);
    // Sampled every 2 px: a lattice point at x = 256 equals the one at 0, so the tile still wraps.
    CoarseField clouds(size, size, 2, [](float x, float y) { return PeriodicFbm(x * 6 / 256, y * 6 / 256, 6, 4, 11u); });
    CoarseField hues(size, size, 2, [](float x, float y) { return PeriodicFbm(x * 3 / 256 + 1, y * 3 / 256 + 3, 3, 3, 23u); });
    c.Fill(Path().AddRect(0, 0, float(size), float(size)), Paint::Shader([&](Vector2 p) {
        float cloud = std::clamp((clouds.At(p.x, p.y) - 0.28f) * 2.0f, 0.0f, 1.0f);
        float tint = std::clamp((hues.At(p.x, p.y) - 0.35f) * 2.0f, 0.0f, 1.0f);
        return WithAlpha(Mix(violet, teal, tint), cloud * std::sqrt(cloud) * 0.9f);
    }));
    return MakeImage(sprites::kNebula, c, kWorldPixelsPerUnit);
}

}  // namespace

void BuildEffectSprites(std::vector<SpriteImage>& out) {
    out.push_back(PixelSprite());
    out.push_back(SoftParticle());
    out.push_back(Backdrop());
    out.push_back(Nebula());
    for (int f = 0; f < sprites::kExplosionFrames; ++f) out.push_back(ExplosionFrame(f));
    out.push_back(Ring(sprites::kShockRing, 128, 54, 5, Color::white(), Color::clear()));
    out.push_back(Spark());
    out.push_back(StarFlash(sprites::kFlash, 96, 2, 3.0f));
    out.push_back(StarFlash(sprites::kHitFlash, 48, 4, 1.6f));
    out.push_back(Ring(sprites::kSuperBlast, 256, 110, 9, Rgb(0.4f, 0.95f, 1), Rgb(0.3f, 0.8f, 1, 0.35f)));
}

}  // namespace af::art
