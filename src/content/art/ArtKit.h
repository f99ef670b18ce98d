#pragma once
// Shared tools of the sprite families: colours, a seeded random source, periodic noise, and the
// neon drawing recipe every family uses.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "platform/render/VectorCanvas.h"

namespace af::art {

inline constexpr float kPi = 3.14159265358979f;

inline Color Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// rgb * k with the given alpha
inline Color Scale(Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, alpha}; }
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Hsv(float hueDegrees, float saturation, float value, float alpha = 1);

// Small deterministic generator (SplitMix64) so art never depends on a library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    float Uniform(float lo = 0, float hi = 1);
    int Range(int lo, int hiInclusive);

private:
    std::uint64_t state_;
};

// Value noise on a lattice that repeats every `period` cells, so textures made from it tile.
float PeriodicNoise(float x, float y, int period, std::uint32_t seed);
// Fractal sum of PeriodicNoise, 0..1; the period doubles with each octave so it still tiles.
float PeriodicFbm(float x, float y, int period, int octaves, std::uint32_t seed);
// Smooth 3D value noise, 0..1 (for sphere surfaces without a seam).
float Noise3(float x, float y, float z, std::uint32_t seed);
float Fbm3(float x, float y, float z, int octaves, std::uint32_t seed);

// A value field computed on a coarse grid and read back smoothly: soft nebulae at a fraction
// of the cost of evaluating noise for every pixel.
class CoarseField {
public:
    template <class Fn>
    CoarseField(int w, int h, int step, Fn fn)
        : w_(w / step + 2), h_(h / step + 2), step_(float(step)), v_(std::size_t(w_) * std::size_t(h_)) {
        for (int j = 0; j < h_; ++j) {
            for (int i = 0; i < w_; ++i) v_[std::size_t(j * w_ + i)] = fn(float(i) * step_, float(j) * step_);
        }
    }
    float At(float x, float y) const {
        float fx = std::clamp(x / step_, 0.0f, float(w_ - 1) - 0.001f), fy = std::clamp(y / step_, 0.0f, float(h_ - 1) - 0.001f);
        int i = int(fx), j = int(fy);
        float tx = fx - float(i), ty = fy - float(j);
        auto v = [&](int a, int b) { return v_[std::size_t(b * w_ + a)]; };
        float top = v(i, j) + (v(i + 1, j) - v(i, j)) * tx;
        float bottom = v(i, j + 1) + (v(i + 1, j + 1) - v(i, j + 1)) * tx;
        return top + (bottom - top) * ty;
    }

private:
    int w_, h_;
    float step_;
    std::vector<float> v_;
};

// A sprite in the making: `body` holds fills and anything that should not glow, `lines` holds
// the bright strokes. Finish glows the lines and lays them over the body. Both canvases draw with
// the origin at the bitmap's centre (or at the pivot given), in pixels.
class NeonSprite {
public:
    NeonSprite(int width, int height, Vector2 origin);
    NeonSprite(int width, int height) : NeonSprite(width, height, {width * 0.5f, height * 0.5f}) {}

    VectorCanvas& body() { return body_; }
    VectorCanvas& lines() { return lines_; }

    // Dark translucent fill shaded from `c` plus a bright outline with a hot core; it hides the
    // lines of anything drawn before it underneath, so parts can be layered back to front.
    void Hull(const Path& shape, Color c, float lineWidth, float fillAlpha = 0.82f, float fillLight = 0.28f);
    // A glowing tube: the colour at full width with a whiter core.
    void Line(const Path& path, Color c, float width);
    void Line(Vector2 a, Vector2 b, Color c, float width);
    // A light: a bright dot with a soft falloff.
    void Light(Vector2 centre, float radius, Color c);
    // Glows the line layer and returns the finished sprite.
    SpriteImage Finish(std::string_view name, float glowRadius, float glowStrength, float pixelsPerUnit,
                       Vector2 pivot = {0.5f, 0.5f});

private:
    VectorCanvas body_;
    VectorCanvas lines_;
};

SpriteImage MakeImage(std::string_view name, const VectorCanvas& canvas, float pixelsPerUnit,
                      Vector2 pivot = {0.5f, 0.5f});

}  // namespace af::art

namespace af::art {

// The pictograms shared by the power-up pickups and the HUD boost icons, drawn around the origin
// at a size of about 2 x `r`.
enum class Symbol { GunStage, Speed, Damage, FireRate, Score, Bolt };
void DrawSymbol(NeonSprite& s, Symbol symbol, float r, Color c);
// A gold coin of radius r at the origin.
void DrawCoin(NeonSprite& s, float r);

}  // namespace af::art
