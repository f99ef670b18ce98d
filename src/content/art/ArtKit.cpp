/*
 * Makes the colours, repeatable random numbers and noise that sprites are painted with, and draws
 * neon shapes on two stacked canvases. The noise blends values fixed by lattice corner and seed,
 * so equal arguments give equal pictures. A neon sprite collects dark fills on its body canvas and
 * bright strokes on its lines canvas; Finish, called last, glows the lines, lays them over the
 * body and turns the result into an image.
 */
#include "content/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace af::art {

Color Hsv(float hueDegrees, float saturation, float value, float alpha) {
    // The second fmod brings negative hues into range: -30 becomes 330, so h is 5.5 and the last
    // sector is used.
    float h = std::fmod(std::fmod(hueDegrees, 360.0f) + 360.0f, 360.0f) / 60.0f;
    float c = value * saturation;
    float x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1));
    float m = value - c;
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, alpha};
}

std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the fraction stays below 1.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / float(1ull << 24); }

// Needs hiInclusive >= lo; one less than lo would make the divisor zero.
int Rng::Range(int lo, int hiInclusive) {
    return lo + int(Next() % std::uint64_t(hiInclusive - lo + 1));
}

namespace {

float Hash(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ z * 0xCB1AB31Fu ^ seed * 0x165667B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

int Wrap(int v, int period) {
    // The remainder of a negative number is negative: -1 with period 4 gives -1, moved up to 3.
    int m = v % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float PeriodicNoise(float x, float y, int period, std::uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto h = [&](int i, int j) {
        return Hash(std::uint32_t(Wrap(i, period)), std::uint32_t(Wrap(j, period)), 0, seed);
    };
    // Wrapped corners make the last cell blend into the first: with period 4, the right side of
    // cell 3 reads column 0.
    float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float PeriodicFbm(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0, freq = 1;
    for (int o = 0; o < octaves; ++o) {
        // Period grows with frequency: from period 4, the second octave repeats after 8 of its
        // cells, which is again 4 units of x.
        sum += amp * PeriodicNoise(x * freq, y * freq, period * int(freq), seed + std::uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    // Dividing by the summed weights (0.875 for three octaves) keeps the result in 0..1; octaves
    // must be at least 1.
    return sum / norm;
}

namespace {

// Lattice values for 3D noise: a 256-entry permutation folded with the seed, so a lattice corner
// costs three table reads instead of a full integer hash.
struct Lattice {
    std::uint8_t perm[512];
    float value[256];
    explicit Lattice(std::uint32_t seed) {
        // Values and shuffle draw from one generator in this order; reordering the draws would
        // change all art made from this noise.
        Rng rng(0x5EEDull ^ (std::uint64_t(seed) * 0x9E3779B97F4A7C15ull));
        for (int i = 0; i < 256; ++i) {
            perm[i] = std::uint8_t(i);
            value[i] = rng.Uniform(0, 1);
        }
        for (int i = 255; i > 0; --i) std::swap(perm[i], perm[rng.Range(0, i)]);
        // The second copy spares a wrap: a table entry plus a masked coordinate reaches 510 at
        // most.
        for (int i = 0; i < 256; ++i) perm[256 + i] = perm[i];
    }
    float At(int x, int y, int z) const { return value[perm[perm[perm[x & 255] + (y & 255)] + (z & 255)]]; }
};

// The reference holds until this thread asks for another seed that lands in the same slot, so use
// it before the next call.
const Lattice& LatticeFor(std::uint32_t seed) {
    // A handful of seeds are in use at once; a small direct-mapped cache keeps each one built once.
    struct Slot {
        std::uint32_t seed = 0;
        std::unique_ptr<Lattice> lattice;
    };
    thread_local Slot slots[64];
    Slot& slot = slots[(seed * 0x9E3779B1u) >> 26];
    // An empty slot also has seed 0, hence the separate test for a missing lattice.
    if (!slot.lattice || slot.seed != seed) {
        slot.lattice = std::make_unique<Lattice>(seed);
        slot.seed = seed;
    }
    return *slot.lattice;
}

}  // namespace

float Noise3(float x, float y, float z, std::uint32_t seed) {
    const Lattice& l = LatticeFor(seed);
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = int(fx), iy = int(fy), iz = int(fz);
    float tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float v[2];
    for (int k = 0; k < 2; ++k) {
        float a = l.At(ix, iy, iz + k), b = l.At(ix + 1, iy, iz + k);
        float c = l.At(ix, iy + 1, iz + k), d = l.At(ix + 1, iy + 1, iz + k);
        v[k] = lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
    }
    return lerp(v[0], v[1], tz);
}

float Fbm3(float x, float y, float z, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0, freq = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise3(x * freq, y * freq, z * freq, seed + std::uint32_t(o) * 131u);
        norm += amp;
        amp *= 0.5f;
        // Just off 2, so octave corners don't coincide at each whole coordinate; unlike
        // PeriodicFbm, nothing here has to tile.
        freq *= 2.03f;
    }
    return sum / norm;
}

NeonSprite::NeonSprite(int width, int height, Vector2 origin) : body_(width, height), lines_(width, height) {
    body_.SetTransform(Affine::Translate(origin.x, origin.y));
    lines_.SetTransform(Affine::Translate(origin.x, origin.y));
}

void NeonSprite::Hull(const Path& shape, Color c, float lineWidth, float fillAlpha, float fillLight) {
    // A part drawn over another hides the lines of the part below it.
    lines_.Fill(shape, Color::white(), CanvasBlend::Erase);
    auto b = shape.Bounds();
    body_.Fill(shape, Paint::Linear({0, b[1]}, {0, b[3]},
                                    {{0, Scale(c, fillLight * 1.5f, fillAlpha)}, {1, Scale(c, fillLight * 0.45f, fillAlpha)}}));
    // Must follow the erase, which would otherwise remove the outline's inner half.
    Line(shape, c, lineWidth);
}

void NeonSprite::Line(const Path& path, Color c, float width) {
    lines_.Stroke(path, width, c);
    lines_.Stroke(path, width * 0.4f, Mix(c, Color::white(), 0.7f));
}

void NeonSprite::Line(Vector2 a, Vector2 b, Color c, float width) { Line(Path().MoveTo(a).LineTo(b), c, width); }

void NeonSprite::Light(Vector2 centre, float radius, Color c) {
    // The halo goes down first and the dot over it; radius 5 gives a halo of 12.
    lines_.FillCircle(centre, radius * 2.4f, Paint::Radial(centre, radius * 2.4f, {{0, WithAlpha(c, 0.7f)}, {1, WithAlpha(c, 0)}}));
    lines_.FillCircle(centre, radius, Mix(c, Color::white(), 0.65f));
}

SpriteImage NeonSprite::Finish(std::string_view name, float glowRadius, float glowStrength, float pixelsPerUnit,
                               Vector2 pivot) {
    // Glowing before the merge keeps the body's fills sharp. Both canvases are changed, so a
    // second call would glow the lines again.
    lines_.Glow(glowRadius, glowStrength);
    body_.Draw(lines_);
    return MakeImage(name, body_, pixelsPerUnit, pivot);
}

SpriteImage MakeImage(std::string_view name, const VectorCanvas& canvas, float pixelsPerUnit, Vector2 pivot) {
    return SpriteImage{std::string(name), canvas.ToBitmap(), pixelsPerUnit, pivot.x, pivot.y};
}

}  // namespace af::art
