// Wave enemies (five kinds, each with its own silhouette and colour) and the mini-boss.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af {

// Indexed like sprites::kEnemy, with the mini-boss after the last kind. If kEnemyKinds grows
// without a new row here, the code still compiles and the last entries are default colours, so add
// the row in the same place as the new kind.
const std::array<Color, sprites::kEnemyKinds + 1>& EnemyColors() {
    static const std::array<Color, sprites::kEnemyKinds + 1> colors = {{
        {1.0f, 0.22f, 0.3f, 1},   // dart
        {1.0f, 0.55f, 0.1f, 1},   // saucer
        {0.55f, 1.0f, 0.2f, 1},   // crab
        {0.3f, 0.55f, 1.0f, 1},   // shard
        {1.0f, 0.9f, 0.2f, 1},    // brute
        {1.0f, 0.25f, 0.8f, 1},   // mini-boss
    }};
    return colors;
}

namespace art {

namespace {

// Shared by the five wave enemies so that they glow alike; the mini-boss passes its own, slightly
// larger values to Finish.
constexpr float kGlow = 7.0f;
constexpr float kGlowStrength = 1.9f;

// For details off the centre line; a line lying on x = 0 would be drawn twice over itself.
void Mirror(NeonSprite& s, Vector2 a, Vector2 b, Color c, float w) {
    s.Line(a, b, c, w);
    s.Line({-a.x, a.y}, {-b.x, b.y}, c, w);
}

// Gives the left-hand twin of a part drawn on the right, in reversed point order to keep the
// winding. The shard's fin (15, -6), (27, 8), (12, 6) becomes (-12, 6), (-27, 8), (-15, -6).
Path MirrorPoly(const std::vector<Vector2>& pts) {
    std::vector<Vector2> m;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) m.push_back({-it->x, it->y});
    return Path().AddPolygon(m);
}

// The nose is at y = -31, so the dart points up the bitmap. That leaves 17 pixels of the 48 above
// the centre for outline and glow.
SpriteImage Dart() {
    Color c = EnemyColors()[0];
    NeonSprite s(96, 96);
    s.Hull(Path::MirroredOutline({{0, -31}, {7, -12}, {11, 3}, {25, 22}, {14, 18}, {9, 27}, {0, 16}}), c, 3.0f);
    s.Line({0, -22}, {0, -8}, WithAlpha(c, 0.8f), 1.6f);
    Mirror(s, {5, 6}, {14, 16}, WithAlpha(c, 0.7f), 1.4f);
    s.Light({0, 1}, 3.2f, Rgb(1, 0.45f, 0.4f));
    return s.Finish(sprites::kEnemy[0], kGlow, kGlowStrength, kWorldPixelsPerUnit);
}

SpriteImage Saucer() {
    Color c = EnemyColors()[1];
    NeonSprite s(112, 112);
    // The nose goes first because its base corners, about 30.8 from the centre, lie inside the
    // disc of radius 32, which then covers them.
    s.Hull(Path().AddPolygon({{0, -40}, {7, -30}, {-7, -30}}), c, 2.4f);
    s.Hull(Path().AddCircle({0, 0}, 32), c, 3.0f);
    s.Line(Path().AddCircle({0, 0}, 21), WithAlpha(c, 0.75f), 1.6f);
    for (int i = 0; i < 8; ++i) {
        // The lights sit at radius 26.5, halfway between the inner ring at 21 and the rim at 32.
        // The extra pi/8 is half a step, so the nose points between two lights instead of at one.
        float a = kPi * 2 * float(i) / 8 + kPi / 8;
        s.Light({std::cos(a) * 26.5f, std::sin(a) * 26.5f}, 1.8f, Mix(c, Rgb(1, 1, 0.6f), 0.4f));
    }
    // Painted straight onto the body because the dome needs a gradient; its centre is moved to
    // (-3, -3) to put the highlight at the upper left.
    s.body().FillCircle({0, 0}, 11, Paint::Radial({-3, -3}, 13, {{0, Rgb(1, 0.85f, 0.6f, 0.95f)}, {1, Scale(c, 0.45f, 0.9f)}}));
    s.Line(Path().AddCircle({0, 0}, 11), Mix(c, Color::white(), 0.3f), 1.8f);
    return s.Finish(sprites::kEnemy[1], kGlow, kGlowStrength, kWorldPixelsPerUnit);
}

// Claws and legs come before the shell, which hides where they join it.
SpriteImage Crab() {
    Color c = EnemyColors()[2];
    NeonSprite s(112, 112);
    std::vector<Vector2> claw{{9, -12}, {21, -27}, {19, -41}, {29, -32}, {31, -15}, {19, -1}};
    s.Hull(Path().AddPolygon(claw), c, 2.6f);
    s.Hull(MirrorPoly(claw), c, 2.6f);
    for (int i = 0; i < 3; ++i) {
        // The legs start at y = -2, 7 and 16 and end at 5, 16 and 27. Each drops 2 pixels more
        // than the one before, so they spread towards the rear.
        float y = -2 + float(i) * 9;
        Mirror(s, {16, y}, {33, y + 7 + float(i) * 2}, WithAlpha(c, 0.85f), 2.0f);
    }
    s.Hull(Path::MirroredOutline({{0, -20}, {12, -16}, {20, -4}, {22, 10}, {14, 25}, {6, 21}, {0, 27}}), c, 3.0f);
    Mirror(s, {8, 4}, {13, 16}, WithAlpha(c, 0.7f), 1.4f);
    s.Light({6, -11}, 2.4f, Rgb(1, 0.35f, 0.35f));
    s.Light({-6, -11}, 2.4f, Rgb(1, 0.35f, 0.35f));
    return s.Finish(sprites::kEnemy[2], kGlow, kGlowStrength, kWorldPixelsPerUnit);
}

// The fins' inner corners lie just within the diamond, so the body drawn after them closes the
// joint. Moving them outwards by a few pixels would open a gap.
SpriteImage Shard() {
    Color c = EnemyColors()[3];
    NeonSprite s(96, 96);
    std::vector<Vector2> fin{{15, -6}, {27, 8}, {12, 6}};
    s.Hull(Path().AddPolygon(fin), c, 2.2f);
    s.Hull(MirrorPoly(fin), c, 2.2f);
    s.Hull(Path().AddPolygon({{0, -33}, {18, -4}, {0, 29}, {-18, -4}}), c, 3.0f);
    s.Line(Path().AddPolygon({{0, -19}, {9, -4}, {0, 15}, {-9, -4}}), Mix(c, Color::white(), 0.25f), 1.8f);
    // These two lines join the tips of the inner diamond to those of the outer one, so the pair
    // reads as a cut stone.
    s.Line({0, -33}, {0, -19}, WithAlpha(c, 0.6f), 1.2f);
    s.Line({0, 15}, {0, 29}, WithAlpha(c, 0.6f), 1.2f);
    s.Light({0, -4}, 3.0f, Rgb(0.6f, 0.9f, 1));
    return s.Finish(sprites::kEnemy[3], kGlow, kGlowStrength, kWorldPixelsPerUnit);
}

SpriteImage Brute() {
    Color c = EnemyColors()[4];
    NeonSprite s(136, 136);
    s.Hull(Path::MirroredOutline({{0, -34}, {14, -34}, {22, -24}, {22, -8}, {40, -2}, {46, 16}, {40, 30}, {22, 26}, {16, 38}, {0, 34}}),
           c, 3.2f);
    s.Line(Path::MirroredOutline({{0, -22}, {10, -22}, {13, -14}, {13, 14}, {8, 24}, {0, 24}}), WithAlpha(c, 0.75f), 1.6f);
    Mirror(s, {24, 4}, {38, 8}, WithAlpha(c, 0.7f), 1.4f);
    Mirror(s, {24, 14}, {36, 22}, WithAlpha(c, 0.7f), 1.4f);
    // Barrels are centred on x = -31 and 31 and run from y = -36 to -2. The shoulder is at about y
    // = -5 there, so they overlap it slightly and, drawn after the hull, stand on top of it.
    for (float x : {-31.0f, 31.0f}) {
        s.Hull(Path().AddRoundedRect(x - 4.5f, -36, 9, 34, 3), Mix(c, Rgb(1, 0.5f, 0.1f), 0.5f), 2.2f);
        s.Light({x, -33}, 2.0f, Rgb(1, 0.6f, 0.2f));
    }
    s.Light({0, 2}, 5.0f, Rgb(1, 0.7f, 0.25f));
    return s.Finish(sprites::kEnemy[4], kGlow, kGlowStrength, kWorldPixelsPerUnit);
}

SpriteImage MiniBoss() {
    Color c = EnemyColors()[5];
    NeonSprite s(200, 200);
    // Unlike the brute's, these barrels are drawn before the hull. They end at y = -6 while the
    // hull's edge at x = 44 is near -26, so about 18 pixels of muzzle show and the rest is tucked
    // underneath.
    for (float x : {-44.0f, 44.0f}) {
        s.Hull(Path().AddRoundedRect(x - 5, -44, 10, 38, 3), Rgb(1, 0.5f, 0.9f), 2.2f);
    }
    s.Hull(Path::MirroredOutline({{0, -72}, {12, -52}, {18, -30}, {40, -30}, {66, -6}, {74, 26}, {56, 21}, {46, 41}, {26, 31}, {16, 53}, {0, 45}}),
           c, 3.6f);
    s.Line(Path::MirroredOutline({{0, -50}, {8, -36}, {12, -18}, {30, -16}, {48, 2}, {36, 16}, {18, 20}, {10, 36}, {0, 32}}),
           WithAlpha(c, 0.7f), 1.8f);
    Mirror(s, {52, 2}, {66, 20}, WithAlpha(c, 0.75f), 1.6f);
    Mirror(s, {20, 24}, {44, 36}, WithAlpha(c, 0.75f), 1.6f);
    s.Hull(Path().AddCircle({0, 0}, 15), Mix(c, Color::white(), 0.2f), 2.6f, 0.9f, 0.4f);
    s.Line(Path().AddCircle({0, 0}, 8), Rgb(1, 0.7f, 1), 1.6f);
    s.Light({0, 0}, 4.0f, Rgb(1, 0.6f, 1));
    // Placed at y = -42, on the part of the barrels that the hull leaves visible.
    for (float x : {-44.0f, 44.0f}) s.Light({x, -42}, 2.4f, Rgb(1, 0.6f, 0.95f));
    s.Light({60, 12}, 2.4f, Rgb(1, 0.7f, 1));
    s.Light({-60, 12}, 2.4f, Rgb(1, 0.7f, 1));
    return s.Finish(sprites::kMiniBoss, 9.0f, 2.0f, kWorldPixelsPerUnit);
}

}  // namespace

// Each function picks its own index for both colour and name, so reordering these calls changes
// the list order but not which picture has which name.
void BuildEnemySprites(std::vector<SpriteImage>& out) {
    out.push_back(Dart());
    out.push_back(Saucer());
    out.push_back(Crab());
    out.push_back(Shard());
    out.push_back(Brute());
    out.push_back(MiniBoss());
}

}  // namespace art
}  // namespace af
