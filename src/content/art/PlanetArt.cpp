// Level map art: five planets for each galaxy map (lit spheres with a neon rim, some with rings),
// the locked-planet look, and a galaxy background per map.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

namespace {

// A planet is drawn round the origin in the middle of this canvas, so 128 px are free on each
// side. The widest ring reaches 1.47 * 84 = 123.5 px, which leaves under 5 px to spare. Raising
// kRadius or the ring factors in DrawRing means enlarging the canvas too.
constexpr int kPlanetSize = 256;
constexpr float kRadius = 84.0f;

// Picks the noise recipe in Ground. Only Rocky gets a crater list, and only Lava gives off light
// of its own.
enum class Surface { Rocky, Gas, Terran, Ice, Lava };

// One row of the table below, from which Planet draws a whole picture. The look depends on nothing
// else, so a row gives the same planet at each start.
struct PlanetStyle {
    Surface surface;
    Color low, mid, high;  // palette from the darkest to the brightest ground
    Color rim;             // the neon outline and atmosphere
    bool ring;
    float ringTilt;        // radians
    // Feeds the ground noise, the crater positions and the phase of the gas bands. Two planets
    // with the same surface need different seeds or they share one pattern.
    std::uint32_t seed;
};

// Map 0 cool blues, map 1 embers, map 2 toxic greens, map 3 the violet void.
const PlanetStyle kStyles[sprites::kGalaxyMaps][sprites::kPlanetsPerMap] = {
    {{Surface::Terran, Rgb(0.05f, 0.2f, 0.55f), Rgb(0.2f, 0.6f, 0.35f), Rgb(0.85f, 0.8f, 0.6f), Rgb(0.3f, 0.85f, 1), false, 0, 1},
     {Surface::Ice, Rgb(0.45f, 0.6f, 0.8f), Rgb(0.75f, 0.88f, 1), Rgb(1, 1, 1), Rgb(0.6f, 0.9f, 1), false, 0, 2},
     {Surface::Gas, Rgb(0.1f, 0.3f, 0.6f), Rgb(0.3f, 0.7f, 0.85f), Rgb(0.85f, 0.95f, 1), Rgb(0.35f, 0.75f, 1), true, -0.35f, 3},
     {Surface::Rocky, Rgb(0.25f, 0.27f, 0.35f), Rgb(0.5f, 0.52f, 0.62f), Rgb(0.8f, 0.82f, 0.9f), Rgb(0.7f, 0.8f, 1), false, 0, 4},
     {Surface::Gas, Rgb(0.05f, 0.35f, 0.4f), Rgb(0.2f, 0.75f, 0.7f), Rgb(0.7f, 1, 0.9f), Rgb(0.3f, 1, 0.85f), true, 0.3f, 5}},
    {{Surface::Lava, Rgb(0.12f, 0.05f, 0.06f), Rgb(0.3f, 0.1f, 0.08f), Rgb(1, 0.55f, 0.1f), Rgb(1, 0.4f, 0.15f), false, 0, 11},
     {Surface::Rocky, Rgb(0.45f, 0.22f, 0.1f), Rgb(0.8f, 0.5f, 0.25f), Rgb(1, 0.82f, 0.55f), Rgb(1, 0.6f, 0.3f), false, 0, 12},
     {Surface::Gas, Rgb(0.5f, 0.12f, 0.08f), Rgb(0.9f, 0.45f, 0.15f), Rgb(1, 0.85f, 0.55f), Rgb(1, 0.5f, 0.2f), true, -0.25f, 13},
     {Surface::Gas, Rgb(0.55f, 0.35f, 0.05f), Rgb(0.95f, 0.75f, 0.25f), Rgb(1, 0.95f, 0.7f), Rgb(1, 0.8f, 0.25f), true, 0.4f, 14},
     {Surface::Lava, Rgb(0.15f, 0.08f, 0.1f), Rgb(0.35f, 0.15f, 0.2f), Rgb(1, 0.3f, 0.4f), Rgb(1, 0.3f, 0.45f), false, 0, 15}},
    {{Surface::Terran, Rgb(0.1f, 0.3f, 0.25f), Rgb(0.3f, 0.7f, 0.15f), Rgb(0.85f, 1, 0.4f), Rgb(0.5f, 1, 0.3f), false, 0, 21},
     {Surface::Gas, Rgb(0.2f, 0.4f, 0.05f), Rgb(0.55f, 0.85f, 0.15f), Rgb(0.9f, 1, 0.6f), Rgb(0.7f, 1, 0.2f), false, 0, 22},
     {Surface::Ice, Rgb(0.2f, 0.5f, 0.4f), Rgb(0.5f, 0.9f, 0.75f), Rgb(0.9f, 1, 0.95f), Rgb(0.4f, 1, 0.8f), true, -0.45f, 23},
     {Surface::Rocky, Rgb(0.2f, 0.28f, 0.12f), Rgb(0.45f, 0.55f, 0.25f), Rgb(0.75f, 0.85f, 0.5f), Rgb(0.6f, 1, 0.4f), false, 0, 24},
     {Surface::Gas, Rgb(0.3f, 0.12f, 0.4f), Rgb(0.45f, 0.75f, 0.3f), Rgb(0.85f, 1, 0.7f), Rgb(0.75f, 0.5f, 1), true, 0.25f, 25}},
    {{Surface::Gas, Rgb(0.2f, 0.06f, 0.4f), Rgb(0.55f, 0.25f, 0.85f), Rgb(0.95f, 0.75f, 1), Rgb(0.7f, 0.4f, 1), true, -0.3f, 31},
     {Surface::Ice, Rgb(0.35f, 0.2f, 0.55f), Rgb(0.7f, 0.55f, 0.95f), Rgb(1, 0.9f, 1), Rgb(0.85f, 0.6f, 1), false, 0, 32},
     {Surface::Lava, Rgb(0.08f, 0.04f, 0.14f), Rgb(0.22f, 0.1f, 0.35f), Rgb(0.9f, 0.3f, 1), Rgb(0.85f, 0.3f, 1), false, 0, 33},
     {Surface::Gas, Rgb(0.45f, 0.08f, 0.35f), Rgb(0.95f, 0.35f, 0.7f), Rgb(1, 0.8f, 0.95f), Rgb(1, 0.35f, 0.8f), true, 0.35f, 34},
     {Surface::Rocky, Rgb(0.18f, 0.15f, 0.3f), Rgb(0.4f, 0.38f, 0.6f), Rgb(0.8f, 0.8f, 1), Rgb(0.6f, 0.6f, 1), false, 0, 35}},
};

// Two straight blends that meet at mid: v = 0.25 is halfway from low to mid, v = 0.75 halfway from
// mid to high. The clamp lets callers add up noise terms that overshoot the range.
Color Ramp(const PlanetStyle& st, float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v < 0.5f ? Mix(st.low, st.mid, v * 2) : Mix(st.mid, st.high, (v - 0.5f) * 2);
}

// A crater is a cap on the unit sphere, so distances from it are measured as angles and it
// flattens towards the planet's edge as a real one would.
struct Crater {
    float x, y, z;       // unit direction of its centre
    float size;          // angular radius
    float outerCos;      // cosine of the rim's outer edge, to skip far pixels cheaply
};

// Builds the list once per sphere, so that the per-pixel shader only has to read it. Other
// surfaces get an empty list.
std::vector<Crater> Craters(const PlanetStyle& st) {
    std::vector<Crater> out;
    if (st.surface != Surface::Rocky) return out;
    Rng rng(st.seed * 7919u);
    for (int i = 0; i < 9; ++i) {
        // cz starts at 0.1 to keep the centres on the half that faces the viewer. It also keeps
        // the length above zero for the division below.
        float cx = rng.Uniform(-1, 1), cy = rng.Uniform(-1, 1), cz = rng.Uniform(0.1f, 1);
        float len = std::sqrt(cx * cx + cy * cy + cz * cz);
        float size = rng.Uniform(0.12f, 0.3f);
        // The 1.2 is the outer edge of the lit rim in Ground. The two must change together, or the
        // early skip there cuts the rim off.
        out.push_back({cx / len, cy / len, cz / len, size, std::cos(size * 1.2f)});
    }
    return out;
}

// Ground colour and self-light (lava cracks) at a point of the unit sphere.
Color Ground(const PlanetStyle& st, const std::vector<Crater>& craters, float x, float y, float z, float& emission) {
    // Cleared first because the lava branch alone writes it, and the caller mixes it in for all
    // surfaces.
    emission = 0;
    std::uint32_t seed = st.seed * 7919u;
    switch (st.surface) {
        case Surface::Gas: {
            // Noise bends the latitude before the sine, so the bands waver instead of running
            // straight. With the factor 15, y from -1 to 1 covers 30 radians, a little under five
            // bands from pole to pole.
            float warp = Fbm3(x * 2.2f, y * 2.2f, z * 2.2f, 2, seed);
            float band = 0.5f + 0.5f * std::sin((y + (warp - 0.5f) * 0.35f) * 15.0f + float(st.seed));
            // y is scaled more than x and z, which stretches the fine detail along the bands.
            float fine = Fbm3(x * 6, y * 14, z * 6, 2, seed + 1);
            // The weights add up to 1.1, so bright streaks can reach the top of the ramp, where
            // Ramp clamps them.
            return Ramp(st, band * 0.75f + fine * 0.35f);
        }
        case Surface::Terran: {
            float h = Fbm3(x * 2.4f, y * 2.4f, z * 2.4f, 3, seed);
            // Below 0.5 lies the sea, which uses only shades of the low colour. Land starts at
            // mid, so the colour jumps at 0.5 and draws a sharp coast. A height of 0.6 gives 0.72
            // on the ramp, 44% of the way from mid to high.
            if (h < 0.5f) return Mix(Scale(st.low, 0.7f, 1), st.low, h * 2);
            return Ramp(st, 0.5f + (h - 0.5f) * 2.2f);
        }
        case Surface::Ice: {
            float h = Fbm3(x * 3, y * 3, z * 3, 3, seed);
            // The distance of the noise from its 0.5 level is small only along that contour, which
            // turns a smooth field into thin winding lines.
            float crack = std::abs(Fbm3(x * 4, y * 4, z * 4, 2, seed + 5) - 0.5f);
            Color c = Ramp(st, 0.35f + h * 0.7f);
            return crack < 0.025f ? Mix(c, st.low, 0.7f) : c;
        }
        case Surface::Lava: {
            float h = Fbm3(x * 2.8f, y * 2.8f, z * 2.8f, 3, seed);
            float crack = std::abs(Fbm3(x * 3.5f, y * 3.5f, z * 3.5f, 2, seed + 5) - 0.5f);
            // Full glow on the contour, fading to none at a distance of 0.05; a distance of 0.025
            // gives 0.5.
            emission = std::clamp(1 - crack / 0.05f, 0.0f, 1.0f);
            return Mix(st.low, st.mid, h);
        }
        case Surface::Rocky:
        default: {
            float h = Fbm3(x * 3, y * 3, z * 3, 3, seed);
            Color c = Ramp(st, 0.2f + h * 0.7f);
            // Craters: a darker bowl with a lit rim.
            for (const Crater& cr : craters) {
                float dot = x * cr.x + y * cr.y + z * cr.z;
                // Most of the sphere is far from a given crater, so this comparison saves the
                // costly acos below.
                if (dot < cr.outerCos) continue;
                // Rounding can push the dot product of two unit vectors just above 1, where acos
                // gives NaN. The result is in crater radii: 1 is the edge of the bowl, 1.2 the end
                // of the rim.
                float d = std::acos(std::min(dot, 1.0f)) / cr.size;
                // The bowl is darkest in the centre (0.45) and fades to nothing at its edge. The
                // rim starts there at 0.3 and fades out at 1.2. Overlapping craters are blended
                // one after another in list order.
                if (d < 1) c = Mix(c, st.low, 0.45f * (1 - d * d));
                else if (d < 1.2f) c = Mix(c, st.high, 0.3f * (1.2f - d) / 0.2f);
            }
            return c;
        }
    }
}

// Returns a single closed polygon: along the outer edge, then back along the inner one. The squash
// turns a 123 px radius into about 35 px of height, less than the planet's radius, so the ring
// crosses the disc.
Path RingBand(float tilt, float inner, float outer, bool frontOnly) {
    // An elliptical band seen at a slant; the front half passes in front of the planet.
    const float squash = 0.28f;
    Affine t = Affine::Rotate(tilt);
    std::vector<Vector2> pts;
    const int n = 96;
    // y grows downwards, so the angles from 0 to pi are the lower half of the ellipse, the part
    // nearest the viewer before the tilt is applied.
    float a0 = 0.0f, a1 = frontOnly ? kPi : 2 * kPi;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        pts.push_back(t.Apply({std::cos(a) * outer, std::sin(a) * outer * squash}));
    }
    // Runs backwards so the outline does not cross itself between the two edges.
    for (int i = n; i >= 0; --i) {
        float a = a0 + (a1 - a0) * float(i) / float(n);
        pts.push_back(t.Apply({std::cos(a) * inner, std::sin(a) * inner * squash}));
    }
    return Path().AddPolygon(pts);
}

// Called on both sides of DrawSphere: first with the full ring, then with the front half alone,
// which is painted over the planet.
void DrawRing(NeonSprite& s, const PlanetStyle& st, bool front) {
    Path band = RingBand(st.ringTilt, kRadius * 1.2f, kRadius * 1.47f, front);
    s.body().Fill(band, WithAlpha(Mix(st.rim, st.mid, 0.4f), 0.45f));
    Path thin = RingBand(st.ringTilt, kRadius * 1.31f, kRadius * 1.35f, front);
    s.lines().Fill(thin, WithAlpha(st.rim, 0.9f));
}

// A lit sphere shaded per pixel: diffuse light from the upper left, a night side, and the rim.
void DrawSphere(NeonSprite& s, const PlanetStyle& st, bool locked) {
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
    Path disc = Path().AddCircle({0, 0}, kRadius);
    const std::vector<Crater> craters = Craters(st);
    // The ring's bright thin band is on the lines layer, which the body fill below does not touch.
    // Without this erase the far side of the ring would show through the planet.
    s.lines().Fill(disc, Color::white(), CanvasBlend::Erase);
    // The shader holds st and craters by reference, so both must stay alive while the fill runs.
    s.body().Fill(disc, Paint::Shader([&st, &craters, locked, lx, ly, lz](Vector2 p) {
        float x = p.x / kRadius, y = p.y / kRadius;
        float rr = x * x + y * y;
        // Samples at the very edge may lie on or outside the circle. Holding rr below 1 keeps the
        // square root real and leaves z at 0.01.
        if (rr >= 1) rr = 0.9999f;
        float z = std::sqrt(1 - rr);
        float emission = 0;
        // Tilt the surface a little so bands and poles are not dead level.
        float sx = x * 0.96f + y * 0.28f, sy = -x * 0.28f + y * 0.96f;
        Color g = Ground(st, craters, sx, sy, z, emission);
        // Uses the untilted x and y, so the light stays at the upper left whatever the surface
        // does. The light vector is very nearly of unit length; points turned away from it are
        // held at zero.
        float diffuse = std::max(0.0f, x * lx + y * ly + z * lz);
        // The 0.12 keeps the night side just visible.
        float light = 0.12f + 0.95f * diffuse;
        Color c = Scale(g, light, 1);
        // Mixed in after the lighting, so lava cracks glow on the night side as well.
        c = Mix(c, Mix(st.high, Color::white(), 0.4f), emission * 0.9f);
        // z falls from 1 at the centre to 0 at the edge, and the cube holds the atmosphere to a
        // narrow band: at half the radius it is about 0.002, at 95% about 0.33.
        float rim = std::pow(1 - z, 3.0f);
        c = Mix(c, st.rim, std::clamp(rim * 0.8f, 0.0f, 1.0f));
        // Comes last so that ground, glow and rim all lose their colour. The 0.45 darkens the
        // result and the uneven factors leave a slight blue tint.
        if (locked) {
            float grey = (c.r * 0.3f + c.g * 0.5f + c.b * 0.2f) * 0.45f;
            c = Rgb(grey * 0.9f, grey * 0.92f, grey * 1.1f);
        }
        return WithAlpha(c, 1);
    }));
    s.Line(disc, locked ? Rgb(0.45f, 0.48f, 0.6f) : st.rim, 3.0f);
}

// The order of the calls is the depth order: ring, sphere, front of the ring. map and index go
// straight into the tables, so both must be in range.
SpriteImage Planet(int map, int index) {
    const PlanetStyle& st = kStyles[map][index];
    NeonSprite s(kPlanetSize, kPlanetSize);
    if (st.ring) DrawRing(s, st, false);
    DrawSphere(s, st, false);
    if (st.ring) DrawRing(s, st, true);
    return s.Finish(sprites::kPlanet[std::size_t(map)][std::size_t(index)], 12.0f, 1.7f, kUiPixelsPerUnit);
}

// One picture serves all maps. It borrows the ringless rocky planet of the first map, whose
// craters still read in grey once its colours are dropped.
SpriteImage LockedPlanet() {
    NeonSprite s(kPlanetSize, kPlanetSize);
    DrawSphere(s, kStyles[0][3], true);
    // Dashes round the rim say "not yet".
    for (int i = 0; i < 24; ++i) {
        float a = 2 * kPi * float(i) / 24;
        s.Line(Path().AddArc({0, 0}, kRadius + 12, a, a + kPi / 24), Rgb(0.55f, 0.58f, 0.7f, 0.8f), 3);
    }
    // Darkens the middle of the planet so the padlock stands out.
    s.body().FillCircle({0, 0}, 44, Rgb(0.02f, 0.02f, 0.05f, 0.55f));
    // Clears the lines layer under the padlock before its own parts are drawn.
    s.lines().Fill(Path().AddRoundedRect(-26, -12, 52, 40, 7), Color::white(), CanvasBlend::Erase);
    s.body().Fill(Path().AddRoundedRect(-26, -12, 52, 40, 7), Rgb(0.15f, 0.16f, 0.22f, 0.95f));
    s.Line(Path().AddRoundedRect(-26, -12, 52, 40, 7), Rgb(0.8f, 0.82f, 0.95f), 4);
    // The shackle is the upper half circle. Its ends sit at y = -14, close enough to the body's
    // top at -12 for the thick strokes to join.
    s.Line(Path().AddArc({0, -14}, 15, -kPi, 0), Rgb(0.8f, 0.82f, 0.95f), 5);
    s.body().FillCircle({0, 6}, 5, Rgb(0.8f, 0.82f, 0.95f));
    return s.Finish(sprites::kPlanetLocked, 12.0f, 1.5f, kUiPixelsPerUnit);
}

SpriteImage GalaxyBackground(int map) {
    const int w = 640, h = 360;
    // These three palettes are indexed by map and hold four entries each. A further galaxy map
    // needs a new entry in all of them.
    const Color deep[4] = {Rgb(0.02f, 0.04f, 0.12f), Rgb(0.1f, 0.03f, 0.04f), Rgb(0.02f, 0.08f, 0.06f), Rgb(0.06f, 0.02f, 0.12f)};
    const Color gas1[4] = {Rgb(0.1f, 0.35f, 0.7f), Rgb(0.7f, 0.22f, 0.1f), Rgb(0.15f, 0.55f, 0.25f), Rgb(0.45f, 0.15f, 0.7f)};
    const Color gas2[4] = {Rgb(0.45f, 0.2f, 0.7f), Rgb(0.75f, 0.55f, 0.15f), Rgb(0.1f, 0.45f, 0.55f), Rgb(0.8f, 0.2f, 0.5f)};
    std::uint32_t seed = 300u + std::uint32_t(map) * 17u;
    CoarseField cloud(w, h, 4, [&](float x, float y) { return Fbm3(x * 0.006f, y * 0.006f, float(map), 5, seed); });
    // The offset and the other seed make the colour vary independently of the cloud density above.
    CoarseField tint(w, h, 4, [&](float x, float y) { return Fbm3(x * 0.004f + 9, y * 0.004f, float(map), 3, seed + 3); });
    // The core sits at x = 224 on even maps and x = 288 on odd ones, always at half the height.
    const Vector2 core{w * (0.35f + 0.1f * float(map % 2)), h * 0.5f};
    // Two logarithmic spiral arms round a bright core.
    CoarseField arms(w, h, 2, [&](float x, float y) {
        Vector2 d = Vector2{x, y} - core;
        // Held to at least one pixel, because the logarithm below has no finite value at the core
        // itself.
        float r = std::max(d.magnitude(), 1.0f) / 150.0f;
        // Stretching y flattens the spiral, as if it were seen at a slant.
        float a = std::atan2(d.y * 1.6f, d.x);
        // The 2 inside the cosine makes two opposite arms, and also hides the jump of atan2 from
        // pi to -pi, which becomes two full turns. The cube narrows the arms, and the exponential
        // dims them to about 0.2 at 150 px from the core.
        return std::pow(0.5f + 0.5f * std::cos(2 * (a - std::log(r) * 2.4f)), 3.0f) * std::exp(-r * 1.6f);
    });
    VectorCanvas c(w, h);
    c.Fill(Path().AddRect(0, 0, float(w), float(h)), Paint::Shader([&](Vector2 p) {
        float n = std::clamp((cloud.At(p.x, p.y) - 0.4f) * 2.2f, 0.0f, 1.0f);
        Color neb = Mix(gas1[map], gas2[map], std::clamp((tint.At(p.x, p.y) - 0.3f) * 2.5f, 0.0f, 1.0f));
        float arm = arms.At(p.x, p.y);
        float r2 = (p - core).sqrMagnitude() / (150.0f * 150.0f);
        // At the cut-off the glow is down to exp(-12), far too faint to see, so the exponential is
        // skipped for the rest of the picture.
        float glow = r2 < 0.4f ? std::exp(-r2 * 30.0f) : 0.0f;
        // Squaring n keeps thin cloud close to the dark base: n = 0.5 gives a mix of 0.2, n = 1
        // gives 0.8.
        Color col = Mix(deep[map], neb, n * n * 0.8f);
        // Dense cloud strengthens the arms, from half weight where there is none up to one and a
        // half.
        col = Mix(col, Mix(gas2[map], Color::white(), 0.5f), std::clamp(arm * (0.5f + n) * 0.9f, 0.0f, 1.0f));
        return Mix(col, Rgb(1, 0.97f, 0.9f), std::clamp(glow, 0.0f, 1.0f));
    }));
    // A fixed seed per map puts the stars in the same places on each run.
    Rng rng(seed);
    for (int i = 0; i < 260; ++i) {
        Vector2 at{rng.Uniform(0, float(w)), rng.Uniform(0, float(h))};
        float r = rng.Uniform(0.4f, 1.3f);
        c.FillCircle(at, r * 3, Paint::Radial(at, r * 3, {{0, Rgb(1, 1, 1, 0.9f)}, {0.3f, Rgb(1, 1, 1, 0.4f)}, {1, Rgb(1, 1, 1, 0)}}),
                     CanvasBlend::Additive);
    }
    return MakeImage(sprites::kGalaxyBackground[std::size_t(map)], c, kUiPixelsPerUnit);
}

}  // namespace

namespace {
// One galaxy map's planets and backdrop: the level map shows one map at a time.
void GalaxyMapSprites(int map, std::vector<SpriteImage>& out) {
    // Planets come first, in index order, and the backdrop last.
    for (int i = 0; i < sprites::kPlanetsPerMap; ++i) out.push_back(Planet(map, i));
    out.push_back(GalaxyBackground(map));
}
}  // namespace

// The names count maps from 1, the tables from 0.
void BuildGalaxyMap1Sprites(std::vector<SpriteImage>& out) { GalaxyMapSprites(0, out); }
void BuildGalaxyMap2Sprites(std::vector<SpriteImage>& out) { GalaxyMapSprites(1, out); }
void BuildGalaxyMap3Sprites(std::vector<SpriteImage>& out) { GalaxyMapSprites(2, out); }
void BuildGalaxyMap4Sprites(std::vector<SpriteImage>& out) { GalaxyMapSprites(3, out); }
void BuildLockedPlanetSprite(std::vector<SpriteImage>& out) { out.push_back(LockedPlanet()); }

// Makes the same pictures as the five builders above but in another order: all planets, the locked
// one, then all backdrops. Look sprites up by name, not by position, if both routes are in use.
void BuildPlanetSprites(std::vector<SpriteImage>& out) {
    for (int map = 0; map < sprites::kGalaxyMaps; ++map) {
        for (int i = 0; i < sprites::kPlanetsPerMap; ++i) out.push_back(Planet(map, i));
    }
    out.push_back(LockedPlanet());
    for (int map = 0; map < sprites::kGalaxyMaps; ++map) out.push_back(GalaxyBackground(map));
}

}  // namespace af::art
