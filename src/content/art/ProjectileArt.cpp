// Bullets, missiles and beams. Beams are short segments that do not change along their length,
// so the game can stretch them across the arena.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

namespace {

// A glowing orb: colour rim, white-hot centre, halo.
SpriteImage Orb(std::string_view name, int size, float radius, Color c, bool ring) {
    // The canvas must hold the radius, the optional ring 4.5 px further out and the halo, which
    // widens with the radius: 8 gives 10.2, 7 gives 9.3.
    NeonSprite s(size, size);
    // The centre stays close to white out to 45% of the radius, and the pure colour appears only
    // at the edge.
    s.lines().FillCircle({0, 0}, radius, Paint::Radial({0, 0}, radius, {{0, Color::white()}, {0.45f, Mix(c, Color::white(), 0.6f)}, {1, c}}));
    if (ring) s.Line(Path().AddCircle({0, 0}, radius + 4.5f), c, 2.0f);
    return s.Finish(name, radius * 0.9f + 3, 2.2f, kWorldPixelsPerUnit);
}

// Points up, towards negative y. The corner radius is half the width, which makes both ends round,
// and the tail fades to half opacity as a short trail.
SpriteImage PlayerBullet() {
    NeonSprite s(24, 48);
    Color c = Rgb(0.3f, 0.95f, 1.0f);
    Path capsule = Path().AddRoundedRect(-3.5f, -14, 7, 28, 3.5f);
    s.lines().Fill(capsule, Paint::Linear({0, -14}, {0, 14}, {{0, Color::white()}, {0.6f, Mix(c, Color::white(), 0.4f)}, {1, WithAlpha(c, 0.5f)}}));
    return s.Finish(sprites::kPlayerBullet, 5.0f, 2.2f, kWorldPixelsPerUnit);
}

// The tail goes down first so that the orb covers its blunt upper end. The arc then sits over the
// front of the orb, 4 px clear of it.
SpriteImage HomingBullet() {
    NeonSprite s(40, 56);
    Color c = Rgb(0.75f, 0.35f, 1.0f);
    s.lines().Fill(Path().AddPolygon({{-6, 2}, {6, 2}, {0, 22}}),
                   Paint::Linear({0, 2}, {0, 22}, {{0, WithAlpha(c, 0.9f)}, {1, WithAlpha(c, 0)}}));
    s.lines().FillCircle({0, -2}, 8, Paint::Radial({0, -2}, 8, {{0, Color::white()}, {0.5f, Mix(c, Color::white(), 0.5f)}, {1, c}}));
    s.Line(Path().AddArc({0, -2}, 12, -kPi * 0.85f, -kPi * 0.15f), c, 2.0f);
    return s.Finish(sprites::kHomingBullet, 7.0f, 2.0f, kWorldPixelsPerUnit);
}

// Player and enemy missiles share this shape and differ in the fin and flame colours alone. The
// fins are drawn before the body, whose half width of 4.5 covers their roots at x = 4.
SpriteImage Missile(std::string_view name, Color fin, Color flame) {
    NeonSprite s(36, 64);
    Color body = Rgb(0.92f, 0.94f, 1.0f);
    std::vector<Vector2> finHalf{{4, 4}, {10, 14}, {10, 20}, {4, 16}};
    std::vector<Vector2> finOther;
    // Negating x reverses the direction of the outline, so the points are also read backwards.
    // Both fins then run the same way round.
    for (auto it = finHalf.rbegin(); it != finHalf.rend(); ++it) finOther.push_back({-it->x, it->y});
    s.Hull(Path().AddPolygon(finHalf), fin, 1.6f, 0.9f, 0.4f);
    s.Hull(Path().AddPolygon(finOther), fin, 1.6f, 0.9f, 0.4f);
    s.Hull(Path::MirroredOutline({{0, -22}, {3, -17}, {4.5f, -8}, {4.5f, 16}, {0, 16}}), body, 1.8f, 0.9f, 0.45f);
    s.Line({-2.5f, -10}, {2.5f, -10}, fin, 1.4f);
    // The flame starts just below the tail at y = 16 and is fully transparent at its tip, so it
    // ends without a hard edge.
    s.lines().Fill(Path().AddPolygon({{-4, 17}, {4, 17}, {0, 30}}),
                   Paint::Linear({0, 17}, {0, 30}, {{0, Color::white()}, {0.35f, flame}, {1, WithAlpha(flame, 0)}}));
    return s.Finish(name, 6.0f, 1.9f, kWorldPixelsPerUnit);
}

// Bands across the beam, from the halo edge in to the white core, the same along its length.
std::vector<GradientStop> BeamProfile(Color c, float core) {
    return {{0, WithAlpha(c, 0)},
            {0.5f - core * 2.2f, WithAlpha(c, 0.25f)},
            {0.5f - core * 1.2f, WithAlpha(c, 0.85f)},
            {0.5f - core * 0.55f, Mix(c, Color::white(), 0.7f)},
            {0.5f, Color::white()},
            {0.5f + core * 0.55f, Mix(c, Color::white(), 0.7f)},
            {0.5f + core * 1.2f, WithAlpha(c, 0.85f)},
            {0.5f + core * 2.2f, WithAlpha(c, 0.25f)},
            {1, WithAlpha(c, 0)}};
}

// length runs along the beam and thickness across it, so a vertical 64 by 96 beam is a picture 96
// wide and 64 high. The gradient runs across only; any change along the length would smear when
// the segment is stretched.
SpriteImage Beam(std::string_view name, int length, int thickness, bool vertical, Color c, float core) {
    int w = vertical ? thickness : length, h = vertical ? length : thickness;
    VectorCanvas canvas(w, h);
    Vector2 from = vertical ? Vector2{0, 0} : Vector2{0, 0};
    Vector2 to = vertical ? Vector2{float(w), 0} : Vector2{0, float(h)};
    canvas.Fill(Path().AddRect(0, 0, float(w), float(h)), Paint::Linear(from, to, BeamProfile(c, core)));
    return MakeImage(name, canvas, kWorldPixelsPerUnit);
}

// Built like Beam but with its own fixed stops: a thin line that peaks at 0.9 opacity inside a
// faint band, so it looks weaker than the beam it announces.
SpriteImage Warning(std::string_view name, bool vertical) {
    int w = vertical ? 24 : 64, h = vertical ? 64 : 24;
    VectorCanvas canvas(w, h);
    Color red = Rgb(1, 0.2f, 0.25f);
    Vector2 to = vertical ? Vector2{float(w), 0} : Vector2{0, float(h)};
    canvas.Fill(Path().AddRect(0, 0, float(w), float(h)),
                Paint::Linear({0, 0}, to, {{0, WithAlpha(red, 0)}, {0.35f, WithAlpha(red, 0.18f)}, {0.46f, WithAlpha(red, 0.7f)},
                                           {0.5f, Rgb(1, 0.7f, 0.7f, 0.9f)}, {0.54f, WithAlpha(red, 0.7f)},
                                           {0.65f, WithAlpha(red, 0.18f)}, {1, WithAlpha(red, 0)}}));
    return MakeImage(name, canvas, kWorldPixelsPerUnit);
}

SpriteImage EyeFlare() {
    VectorCanvas c(128, 128);
    // A plain canvas has its origin in the corner, so it is moved to the centre to let the shapes
    // below be drawn round zero.
    c.SetTransform(Affine::Translate(64, 64));
    Color hot = Rgb(1, 0.55f, 0.15f);
    c.FillCircle({0, 0}, 60, Paint::Radial({0, 0}, 60, {{0, WithAlpha(hot, 0.8f)}, {0.35f, WithAlpha(hot, 0.3f)}, {1, WithAlpha(hot, 0)}}));
    for (int i = 0; i < 4; ++i) {
        // Gives 45, 135, 225 and 315 degrees. An ellipse reaches out both ways from the centre, so
        // opposite turns fall on the same diagonal and their light adds up.
        float a = kPi / 4 * float(i) * 2 + kPi / 4;
        Affine rot = Affine::Rotate(a);
        Path spike = Path().Append(Path().AddEllipse({0, 0}, 56, 3.2f), rot);
        c.Fill(spike, Paint::Radial({0, 0}, 56, {{0, Rgb(1, 0.95f, 0.8f, 0.95f)}, {1, WithAlpha(hot, 0)}}), CanvasBlend::Additive);
    }
    // Comes last and adds to what is there, so the crossing of the rays burns out to white.
    c.FillCircle({0, 0}, 14, Paint::Radial({0, 0}, 14, {{0, Color::white()}, {1, WithAlpha(Rgb(1, 0.85f, 0.5f), 0)}}), CanvasBlend::Additive);
    return MakeImage(sprites::kEyeLaserFlare, c, kWorldPixelsPerUnit);
}

}  // namespace

// The two lasers repeat the same size, colour and core, as do the two warnings with their shared
// stops. Change them in pairs, or a beam will look different in the two directions.
void BuildProjectileSprites(std::vector<SpriteImage>& out) {
    out.push_back(PlayerBullet());
    out.push_back(Orb(sprites::kExplosiveBullet, 44, 8, Rgb(1, 0.55f, 0.1f), true));
    out.push_back(Orb(sprites::kEnemyBullet, 36, 7, Rgb(1, 0.2f, 0.45f), false));
    out.push_back(HomingBullet());
    out.push_back(Missile(sprites::kPlayerMissile, Rgb(0.3f, 0.95f, 1), Rgb(0.4f, 0.8f, 1)));
    out.push_back(Missile(sprites::kEnemyMissile, Rgb(1, 0.25f, 0.3f), Rgb(1, 0.55f, 0.2f)));
    out.push_back(Beam(sprites::kLaserHorizontal, 64, 96, false, Rgb(1, 0.2f, 0.6f), 0.09f));
    out.push_back(Beam(sprites::kLaserVertical, 64, 96, true, Rgb(1, 0.2f, 0.6f), 0.09f));
    out.push_back(Beam(sprites::kEyeLaser, 64, 64, true, Rgb(1, 0.45f, 0.1f), 0.1f));
    out.push_back(EyeFlare());
    out.push_back(Warning(sprites::kLaserWarningHorizontal, false));
    out.push_back(Warning(sprites::kLaserWarningVertical, true));
}

}  // namespace af::art
