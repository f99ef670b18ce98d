// The shop catalogue's icons: a round badge per item, upgrades in the colour of what they improve,
// abilities as the thing they unlock. Same neon recipe as the HUD icons, at 128 px.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

namespace {

// The badge circle of radius 50 leaves 14 px on each side for its outline and glow.
constexpr int kIcon = 128;

// The last step of each icon. Keeping the glow settings here gives the whole catalogue the same
// halo.
SpriteImage Done(NeonSprite& s, std::string_view name) { return s.Finish(name, 9.0f, 2.0f, kUiPixelsPerUnit); }

// The badge every icon sits in; upgrades get a small rising arrow at the lower right.
void Badge(NeonSprite& s, Color c, bool upgrade) {
    s.Hull(Path().AddCircle({0, 0}, 50), c, 6.0f, 0.85f, 0.3f);
    s.Line(Path().AddCircle({0, 0}, 41), WithAlpha(c, 0.4f), 2.0f);
    if (!upgrade) return;
    const Color up = Rgb(0.4f, 1, 0.5f);
    // The arrow takes up roughly x 24 to 44 and y 16 to 44, so the symbol of an upgrade should
    // stay clear of that corner.
    s.Line({34, 44}, {34, 18}, up, 5);
    s.Line(Path().MoveTo({24, 28}).LineTo({34, 16}).LineTo({44, 28}), up, 5);
}

// at is the centre and k scales the shape and its strokes alike, so small missiles keep their
// proportions. At k = 0.8 the nose is 20.8 px above the centre and the flame ends 27.2 px below
// it.
void Missile(NeonSprite& s, Vector2 at, float k, Color c, Color flame) {
    s.Hull(Path::MirroredOutline({{at.x, at.y - 26 * k}, {at.x + 6 * k, at.y - 16 * k}, {at.x + 6 * k, at.y + 14 * k},
                                  {at.x + 13 * k, at.y + 22 * k}, {at.x, at.y + 18 * k}},
                                 at.x),
           c, 3.5f * k, 0.9f, 0.45f);
    s.Line({at.x, at.y + 22 * k}, {at.x, at.y + 34 * k}, flame, 5 * k);
}

void Blast(NeonSprite& s, float r, Color c) {
    // Starting at -pi / 2 turns the first of the eight points straight up.
    s.Line(Path().AddStar({0, 0}, r, r * 0.45f, 8, -kPi / 2), c, 4.5f);
    s.Light({0, 0}, r * 0.25f, Mix(c, Color::white(), 0.4f));
}

// Shows the pattern the other icons follow: badge, symbol in a paler shade of the badge colour,
// then Done.
SpriteImage AttackDamage() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(1, 0.3f, 0.35f);
    Badge(s, c, true);
    DrawSymbol(s, Symbol::Damage, 28, Mix(c, Color::white(), 0.3f));
    return Done(s, sprites::kShopAttackDamage);
}

SpriteImage SuperPowerCharge() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(0.4f, 0.95f, 1);
    Badge(s, c, true);
    // The arc runs from the top clockwise through 252 degrees, 70% of a circle, like a gauge that
    // is still filling.
    s.Line(Path().AddArc({0, 0}, 30, -kPi * 0.5f, kPi * 0.9f), WithAlpha(c, 0.8f), 4);
    DrawSymbol(s, Symbol::Bolt, 22, Mix(c, Color::white(), 0.3f));
    return Done(s, sprites::kShopSuperPowerCharge);
}

SpriteImage ExplosiveRate() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(1, 0.6f, 0.15f);
    Badge(s, c, true);
    // The middle charge is raised by 18 px so the three form a triangle over the base line.
    for (float x : {-16.0f, 0.0f, 16.0f}) s.Hull(Path().AddCircle({x, x == 0 ? -12.0f : 6.0f}, 8), c, 3.5f, 0.9f, 0.5f);
    s.Line({-24, 26}, {24, 26}, WithAlpha(c, 0.7f), 4);
    return Done(s, sprites::kShopExplosiveRate);
}

SpriteImage ExplosiveRadius() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(1, 0.6f, 0.15f);
    Badge(s, c, true);
    Blast(s, 16, c);
    s.Line(Path().AddCircle({0, 0}, 28), WithAlpha(c, 0.6f), 3);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + kPi / 2 * float(i);
        const Vector2 d{std::cos(a), std::sin(a)};
        // Ticks on the diagonals run from 22 to 34 px and so cross the ring at 28, which suggests
        // it growing outwards.
        s.Line(d * 22, d * 34, Mix(c, Color::white(), 0.3f), 3.5f);
    }
    return Done(s, sprites::kShopExplosiveRadius);
}

SpriteImage MissileRate() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(0.75f, 0.45f, 1);
    Badge(s, c, true);
    // The second missile is 6 px higher, so the pair looks fired one after the other.
    Missile(s, {-12, -2}, 0.8f, Rgb(0.92f, 0.94f, 1), c);
    Missile(s, {12, -8}, 0.8f, Rgb(0.92f, 0.94f, 1), c);
    return Done(s, sprites::kShopMissileRate);
}

// Shares its colour and bolt with SuperPowerCharge, which ties the ability to its upgrade. The
// missing arrow and the full ring tell them apart.
SpriteImage SuperPower() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(0.4f, 0.95f, 1);
    Badge(s, c, false);
    s.Line(Path().AddCircle({0, 0}, 30), WithAlpha(c, 0.5f), 3);
    DrawSymbol(s, Symbol::Bolt, 30, Mix(c, Color::white(), 0.3f));
    return Done(s, sprites::kShopSuperPower);
}

SpriteImage ExplosiveBullet() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(1, 0.6f, 0.15f);
    Badge(s, c, false);
    Blast(s, 24, c);
    // Drawn after the blast so that the shell stays whole in front of it.
    s.Hull(Path().AddRoundedRect(-5, -30, 10, 22, 5), Rgb(1, 0.9f, 0.5f), 3, 0.9f, 0.6f);
    return Done(s, sprites::kShopExplosiveBullet);
}

SpriteImage MissileAbility() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(0.75f, 0.45f, 1);
    Badge(s, c, false);
    Missile(s, {0, -4}, 1.1f, Rgb(0.92f, 0.94f, 1), c);
    return Done(s, sprites::kShopMissile);
}

SpriteImage ExplosiveMissile() {
    NeonSprite s(kIcon, kIcon);
    const Color c = Rgb(1, 0.45f, 0.6f);
    Badge(s, c, false);
    // The star goes in first and lies behind the missile, whose nose ends at y = -14.8, almost at
    // the star's centre.
    s.Line(Path().AddStar({0, -16}, 20, 9, 8, -kPi / 2), Rgb(1, 0.6f, 0.15f), 3.5f);
    Missile(s, {0, 6}, 0.8f, Rgb(0.92f, 0.94f, 1), c);
    return Done(s, sprites::kShopExplosiveMissile);
}

}  // namespace

// Adds the five upgrades first, then the four abilities.
void BuildShopSprites(std::vector<SpriteImage>& out) {
    out.push_back(AttackDamage());
    out.push_back(SuperPowerCharge());
    out.push_back(ExplosiveRate());
    out.push_back(ExplosiveRadius());
    out.push_back(MissileRate());
    out.push_back(SuperPower());
    out.push_back(ExplosiveBullet());
    out.push_back(MissileAbility());
    out.push_back(ExplosiveMissile());
}

}  // namespace af::art
