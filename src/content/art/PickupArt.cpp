// Coins, the five power-ups, asteroids, and the pictograms they share with the HUD.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

// Draws around the sprite's centre at a scale set by `r`, the rough half-size, and leaves Finish
// to the caller so that a symbol can be laid over other shapes. Lines are 16% of `r` but at least
// 2 pixels wide: `r` = 14 gives 2.24, and the minimum takes over below 12.5.
void DrawSymbol(NeonSprite& s, Symbol symbol, float r, Color c) {
    float w = std::max(2.0f, r * 0.16f);
    switch (symbol) {
        case Symbol::GunStage:  // three barrels over a mount, and a plus
            for (float x : {-0.42f, 0.0f, 0.42f}) {
                // The middle barrel is longer, starting at -0.8 r where the outer two start at
                // -0.5 r.
                float top = x == 0 ? -0.8f : -0.5f;
                s.Line({x * r, top * r}, {x * r, 0.25f * r}, c, w);
            }
            s.Line({-0.62f * r, 0.3f * r}, {0.62f * r, 0.3f * r}, c, w);
            s.Line({0, 0.55f * r}, {0, 0.95f * r}, c, w * 0.8f);
            s.Line({-0.2f * r, 0.75f * r}, {0.2f * r, 0.75f * r}, c, w * 0.8f);
            break;
        case Symbol::Speed:  // two chevrons up
            // `y` is the tip of a chevron and its arms end 0.45 r lower. The upper one spans -0.55
            // r to -0.1 r and the lower one 0.05 r to 0.5 r, so they do not touch.
            for (float y : {-0.55f, 0.05f}) {
                s.Line(Path().MoveTo({-0.6f * r, (y + 0.45f) * r}).LineTo({0, y * r}).LineTo({0.6f * r, (y + 0.45f) * r}), c, w);
            }
            break;
        case Symbol::Damage:  // a burst with a crosshair ring
            s.Line(Path().AddStar({0, 0}, 0.85f * r, 0.3f * r, 4, -kPi / 2), c, w * 0.8f);
            s.Line(Path().AddCircle({0, 0}, 0.42f * r), c, w * 0.7f);
            s.Light({0, 0}, 0.12f * r, c);
            break;
        case Symbol::FireRate:  // a volley of three rounds
            for (float x : {-0.45f, 0.0f, 0.45f}) {
                float y = x == 0 ? -0.25f : 0.05f;
                // The corner radius is half the width of 0.24 r, which makes the ends fully round.
                // The middle round sits 0.3 r higher than its neighbours.
                s.Line(Path().AddRoundedRect((x - 0.12f) * r, (y - 0.5f) * r, 0.24f * r, 0.9f * r, 0.12f * r), c, w * 0.7f);
            }
            s.Line({-0.6f * r, 0.75f * r}, {0.6f * r, 0.75f * r}, c, w * 0.7f);
            break;
        case Symbol::Score:  // a star
            // A five-pointed star reaches less far down than up, so it is lowered by 0.05 r to
            // look centred: it then spans about -0.8 r to 0.74 r.
            s.Line(Path().AddStar({0, 0.05f * r}, 0.85f * r, 0.38f * r, 5, -kPi / 2), c, w * 0.85f);
            break;
        case Symbol::Bolt:  // lightning
            s.Line(Path().AddPolygon({{0.15f * r, -0.95f * r}, {-0.5f * r, 0.1f * r}, {-0.02f * r, 0.1f * r},
                                      {-0.2f * r, 0.95f * r}, {0.5f * r, -0.15f * r}, {0.02f * r, -0.15f * r}}),
                   c, w * 0.8f);
            break;
    }
}

// Everything scales with `r`, so a coin can be drawn into a sprite of another size; the minimum
// line widths keep the two rings visible on small ones. As with DrawSymbol, the caller calls
// Finish.
void DrawCoin(NeonSprite& s, float r) {
    Color gold = Rgb(1, 0.8f, 0.2f);
    s.body().FillCircle({0, 0}, r, Paint::Radial({-r * 0.3f, -r * 0.35f}, r * 1.4f,
                                                 {{0, Rgb(1, 0.95f, 0.6f)}, {0.5f, Rgb(0.95f, 0.65f, 0.1f)}, {1, Rgb(0.6f, 0.3f, 0.02f)}}));
    s.Line(Path().AddCircle({0, 0}, r), gold, std::max(1.5f, r * 0.12f));
    s.Line(Path().AddCircle({0, 0}, r * 0.7f), WithAlpha(Rgb(1, 0.9f, 0.5f), 0.8f), std::max(1.0f, r * 0.07f));
    s.body().Fill(Path().AddStar({0, 0}, r * 0.45f, r * 0.2f, 5, -kPi / 2), Rgb(1, 0.97f, 0.75f));
}

namespace {

SpriteImage Coin() {
    NeonSprite s(48, 48);
    DrawCoin(s, 15);
    return s.Finish(sprites::kCoin, 6.0f, 1.8f, kWorldPixelsPerUnit);
}

// The symbol reaches about 13 pixels from the centre and the flat sides of the inner hexagon are
// about 19 away, so the two stay apart. Mixing in 35% white lifts the symbol from the frame of the
// same colour.
SpriteImage PowerUp(std::string_view name, Symbol symbol, Color c) {
    NeonSprite s(80, 80);
    s.Hull(Path().AddRegularPolygon({0, 0}, 28, 6, -kPi / 2), c, 3.0f, 0.85f, 0.3f);
    s.Line(Path().AddRegularPolygon({0, 0}, 22, 6, -kPi / 2), WithAlpha(c, 0.45f), 1.2f);
    DrawSymbol(s, symbol, 14, Mix(c, Color::white(), 0.35f));
    return s.Finish(name, 8.0f, 2.0f, kWorldPixelsPerUnit);
}

// `index` must be 0 to 2, as it picks the size, the seed and the name. The fixed seed gives each
// rock the same shape on every run; adding or moving a call to `rng` reshapes all that is drawn
// from it afterwards.
SpriteImage Asteroid(int index) {
    const int sizes[3] = {112, 96, 72};
    int size = sizes[index];
    float radius = float(size) * 0.36f;
    Rng rng(std::uint64_t(500 + index));
    std::vector<Vector2> rim;
    int n = 13 + index * 2;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        // Angles only increase and the radius stays within 78% to 100%, so the rim is uneven but
        // can't cross itself.
        float r = radius * rng.Uniform(0.78f, 1.0f);
        rim.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    NeonSprite s(size, size);
    Color rock = Rgb(0.72f, 0.62f, 0.85f);
    Path shape = Path().AddPolygon(rim);
    s.body().Fill(shape, Paint::Shader([=](Vector2 p) {
        float nz = Fbm3(p.x * 0.12f, p.y * 0.12f, float(index), 3, 9u);
        // Light falls from the upper left. For the largest rock (radius about 40), the point (-20,
        // -20) gets 0.86 and (20, 20) gets 0.24; the clamp keeps the far side from going black.
        float light = std::clamp(0.55f - (p.x + p.y) / (radius * 3.2f), 0.2f, 1.0f);
        float v = (0.18f + 0.22f * nz) * light * 1.6f;
        return Rgb(v * 0.85f, v * 0.75f, v, 0.95f);
    }));
    s.Line(shape, rock, 2.6f);
    for (int k = 0; k < 3; ++k) {
        // Braces evaluate their values from left to right, so x always takes the first random
        // number. Function-call arguments would not promise that order.
        Vector2 at{rng.Uniform(-0.45f, 0.45f) * radius, rng.Uniform(-0.45f, 0.45f) * radius};
        float cr = radius * rng.Uniform(0.12f, 0.22f);
        s.body().FillCircle(at, cr, Rgb(0.05f, 0.03f, 0.1f, 0.45f));
        s.Line(Path().AddArc(at, cr, kPi * 0.75f, kPi * 1.75f), WithAlpha(rock, 0.55f), 1.3f);
    }
    return s.Finish(sprites::kAsteroid[std::size_t(index)], 6.0f, 1.4f, kWorldPixelsPerUnit);
}

}  // namespace

void BuildPickupSprites(std::vector<SpriteImage>& out) {
    out.push_back(Coin());
    out.push_back(PowerUp(sprites::kPowerUpGunStage, Symbol::GunStage, Rgb(0.3f, 1, 0.45f)));
    out.push_back(PowerUp(sprites::kPowerUpSpeed, Symbol::Speed, Rgb(0.2f, 0.85f, 1)));
    out.push_back(PowerUp(sprites::kPowerUpDamage, Symbol::Damage, Rgb(1, 0.25f, 0.3f)));
    out.push_back(PowerUp(sprites::kPowerUpFireRate, Symbol::FireRate, Rgb(1, 0.85f, 0.2f)));
    out.push_back(PowerUp(sprites::kPowerUpScore, Symbol::Score, Rgb(1, 0.3f, 0.85f)));
    // The count must match the table of sizes in Asteroid.
    for (int i = 0; i < 3; ++i) out.push_back(Asteroid(i));
}

}  // namespace af::art
