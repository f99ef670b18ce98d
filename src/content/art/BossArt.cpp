// The two bosses. Their bodies are white and grey because the game tints them with the boss's
// colour; they hover above the player's ship, so their prows and jaws face down (-y), towards it.
// The demon's eye (drawn in its own colours) sits at the exact centre of the demon's body.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

namespace {

// Close to white, so multiplying by a tint gives nearly the tint itself.
const Color kWhite = Rgb(0.96f, 0.97f, 1.0f);
const Color kSoft = Rgb(0.8f, 0.82f, 0.9f, 0.8f);

// Draws the line and its reflection in x = 0. Coordinates have their origin at the sprite's centre
// and y grows down the bitmap, so only the x values change sign.
void Mirror(NeonSprite& s, Vector2 a, Vector2 b, Color c, float w) {
    s.Line(a, b, c, w);
    s.Line({-a.x, a.y}, {-b.x, b.y}, c, w);
}

// Reflecting a polygon reverses its winding, so the points are also walked backwards to keep the
// direction of the original: a, b, c becomes -c, -b, -a in x.
Path MirrorPoly(const std::vector<Vector2>& pts) {
    std::vector<Vector2> m;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) m.push_back({-it->x, it->y});
    return Path().AddPolygon(m);
}

// Built from back to front: batteries, hull, plate lines, then turrets, core and lights. The
// canvas of 448 by 384 pixels is 7 by 6 world units at 64 pixels a unit.
SpriteImage ShipBoss() {
    NeonSprite s(448, 384);
    // Wing batteries sit under the wings.
    for (float x : {-118.0f, 118.0f}) {
        // Two barrels a side, 8 wide and centred 7 either side of x, which leaves a gap of 6. They
        // run from y = -20 to 44, while the wing's lower edge there is near y = 6, so the muzzles
        // stick out below it.
        for (float dx : {-7.0f, 7.0f}) {
            s.Hull(Path().AddRoundedRect(x + dx - 4, -20, 8, 64, 3), kWhite, 2.2f, 0.9f, 0.3f);
        }
    }
    // Right half only, from the stern (y = -116) down to the prow (y = 150). Both ends lie on x =
    // 0, where the mirrored half joins. The wing tip at 188 leaves 36 of the canvas's 224 pixels
    // for outline and glow.
    std::vector<Vector2> half{{0, -116}, {22, -124}, {44, -108}, {62, -72}, {122, -62}, {184, -42}, {188, -12},
                              {120, 6},  {70, 22},   {40, 44},   {30, 104}, {14, 138}, {0, 150}};
    s.Hull(Path::MirroredOutline(half), kWhite, 4.0f, 0.85f, 0.24f);
    // Armour plates and hangar lines.
    s.Line(Path::MirroredOutline({{0, -92}, {30, -90}, {44, -62}, {50, -8}, {30, 30}, {20, 90}, {0, 118}}), kSoft, 2.0f);
    Mirror(s, {62, -60}, {170, -36}, kSoft, 1.8f);
    Mirror(s, {70, -40}, {130, -4}, kSoft, 1.8f);
    Mirror(s, {150, -48}, {150, -16}, kSoft, 1.6f);
    // Bars at y = 52, 66, 80 and 94 end at x = 22, 20, 18 and 16. They shorten with the narrowing
    // nose and so stay inside the inner plate line, which is at about x = 17 by the last one.
    for (int i = 0; i < 4; ++i) {
        float y = 52 + float(i) * 14;
        Mirror(s, {6, y}, {22 - float(i) * 2, y}, kSoft, 1.6f);
    }
    // Same x as the batteries, but drawn after the hull so that the turrets lie on top of the
    // wings.
    for (float x : {-118.0f, 118.0f}) {
        s.Hull(Path().AddCircle({x, -30}, 17), kWhite, 2.6f, 0.9f, 0.35f);
        s.Line(Path().AddCircle({x, -30}, 9), kSoft, 1.6f);
        s.Light({x, -30}, 3.2f, kWhite);
    }
    // Reactor core and the engines at the stern.
    s.Hull(Path().AddCircle({0, -30}, 26), kWhite, 3.0f, 0.9f, 0.3f);
    // With y growing downwards, a start angle of -pi/2 turns the first tip straight up.
    s.Line(Path().AddStar({0, -30}, 18, 9, 6, -kPi / 2), kSoft, 1.8f);
    s.Light({0, -30}, 6.0f, kWhite);
    for (float x : {-30.0f, 0.0f, 30.0f}) s.Light({x, -116 - (x == 0 ? 4.0f : 0.0f)}, 4.0f, kWhite);
    for (float x : {-170.0f, 170.0f}) s.Light({x, -26}, 3.0f, kWhite);
    s.Light({0, 138}, 3.4f, kWhite);
    return s.Finish(sprites::kShipBoss, 11.0f, 2.0f, kWorldPixelsPerUnit);
}

// The round marker has arms to the left, right and bottom but none at the top. Both shapes reach
// at most 15 pixels from the centre of a canvas with 24 each way, which leaves room for the glow.
SpriteImage ShotPointMarker(std::string_view name, bool spiked) {
    NeonSprite s(48, 48);
    if (spiked) {
        s.Hull(Path().AddStar({0, 0}, 13, 7, 8, -kPi / 2), kWhite, 1.8f, 0.9f, 0.35f);
    } else {
        s.Hull(Path().AddCircle({0, 0}, 10), kWhite, 2.0f, 0.85f, 0.3f);
        s.Line({-15, 0}, {-6, 0}, kSoft, 1.4f);
        s.Line({6, 0}, {15, 0}, kSoft, 1.4f);
        s.Line({0, 6}, {0, 15}, kSoft, 1.4f);
    }
    s.Light({0, 0}, 3.0f, kWhite);
    return s.Finish(name, 5.0f, 1.8f, kWorldPixelsPerUnit);
}

// Wings and horns come before the head because their roots lie inside its outline and the head has
// to cover them. The face is drawn last, on top of the head.
SpriteImage DemonBoss() {
    NeonSprite s(512, 512);
    // Wings behind the head, with a scalloped trailing edge.
    std::vector<Vector2> wing{{60, -40}, {130, -140}, {200, -178}, {232, -150}, {236, -70}, {220, 10},
                              {196, 0},  {180, 48},   {152, 30},   {134, 76},   {108, 52},  {74, 60}};
    s.Hull(Path().AddPolygon(wing), kWhite, 3.6f, 0.8f, 0.2f);
    s.Hull(MirrorPoly(wing), kWhite, 3.6f, 0.8f, 0.2f);
    for (float side : {-1.0f, 1.0f}) {
        for (Vector2 tip : {Vector2{196, -150}, Vector2{222, -40}, Vector2{170, 30}, Vector2{126, 50}}) {
            // Ribs fan out from (92, -40), just inside the head's edge, so their common root is
            // hidden. Only x is multiplied by `side`, which gives the mirrored wing the same ribs.
            s.Line({side * 92, -40}, {side * tip.x, tip.y}, kSoft, 1.8f);
        }
    }
    // Horns.
    std::vector<Vector2> horn{{44, -118}, {70, -168}, {112, -206}, {96, -164}, {84, -118}, {70, -96}};
    s.Hull(Path().AddPolygon(horn), kWhite, 3.2f, 0.85f, 0.3f);
    s.Hull(MirrorPoly(horn), kWhite, 3.2f, 0.85f, 0.3f);
    // Head, brow and jaw.
    std::vector<Vector2> head{{0, -150}, {30, -146}, {64, -120}, {92, -76}, {100, -20}, {88, 40},
                              {64, 96},  {40, 140},  {16, 164},  {0, 170}};
    s.Hull(Path::MirroredOutline(head), kWhite, 4.2f, 0.9f, 0.24f);
    s.Line(Path().MoveTo({-84, -52}).LineTo({-40, -70}).LineTo({0, -50}).LineTo({40, -70}).LineTo({84, -52}), kWhite, 3.0f);
    s.Line(Path::MirroredOutline({{0, -128}, {20, -124}, {28, -96}, {0, -86}}), kSoft, 1.8f);
    // Eye socket (the eye sprite goes here) and cheek lights.
    s.Hull(Path().AddEllipse({0, 0}, 54, 38), kWhite, 3.0f, 0.95f, 0.1f);
    s.Line(Path().AddEllipse({0, 0}, 62, 46), kSoft, 1.8f);
    for (float side : {-1.0f, 1.0f}) {
        s.Line(Path().MoveTo({side * 66, 30}).LineTo({side * 80, 64}).LineTo({side * 58, 96}), kSoft, 2.0f);
        s.Light({side * 80, -14}, 4.0f, kWhite);
    }
    // The mouth: a grin of fangs.
    Path mouth;
    mouth.MoveTo({-52, 88});
    // Odd steps are the fang tips and even steps return to the gum line at y = 88. Tips get
    // shorter away from the middle: x = -13 gives 88 + 26 - 2.6 = 111.4, and x = -39 gives 106.2.
    for (int i = 0; i <= 8; ++i) {
        float x = -52 + 13 * float(i);
        mouth.LineTo({x, 88 + (i % 2 == 0 ? 0.0f : 26.0f - std::abs(x) * 0.2f)});
    }
    s.Line(mouth, kWhite, 2.8f);
    s.Line(Path().MoveTo({-58, 82}).QuadTo({0, 70}, {58, 82}), kSoft, 2.0f);
    s.Line(Path().MoveTo({-40, 128}).QuadTo({0, 148}, {40, 128}), kSoft, 2.0f);
    return s.Finish(sprites::kDemonBoss, 12.0f, 2.0f, kWorldPixelsPerUnit);
}

// Drawn at the same 64 pixels a unit as the body, so it fits the socket without scaling: the lids
// reach 51 sideways and 23 up and down (a quadratic curve rises to half its control point's 46),
// inside the socket's 54 by 38.
SpriteImage DemonEye() {
    VectorCanvas c(128, 128);
    c.SetTransform(Affine::Translate(64, 64));
    Path almond = Path().MoveTo({-51, 0}).QuadTo({0, -46}, {51, 0}).QuadTo({0, 46}, {-51, 0}).Close();
    c.Fill(almond, Paint::Radial({0, 0}, 50, {{0, Rgb(1, 0.95f, 0.75f)}, {0.7f, Rgb(1, 0.6f, 0.25f)}, {1, Rgb(0.7f, 0.1f, 0.05f)}}));
    c.FillCircle({0, 0}, 19, Paint::Radial({0, 0}, 19, {{0, Rgb(1, 0.9f, 0.3f)}, {0.6f, Rgb(1, 0.3f, 0.05f)}, {1, Rgb(0.55f, 0, 0.05f)}}));
    c.FillEllipse({0, 0}, 5, 16, Rgb(0.05f, 0, 0.02f));
    c.FillCircle({-6, -7}, 3, Rgb(1, 1, 1, 0.85f));
    // The rim has a canvas of its own so that the glow spreads from these strokes and not from the
    // filled eye. It needs the same shift to the centre as `c`, or rim and fill would not line up.
    VectorCanvas lines(128, 128);
    lines.SetTransform(Affine::Translate(64, 64));
    lines.Stroke(almond, 3.2f, Rgb(1, 0.3f, 0.15f));
    lines.Stroke(almond, 1.2f, Rgb(1, 0.85f, 0.6f));
    lines.Glow(9, 2.2f);
    c.Draw(lines, CanvasBlend::Normal);
    // The rim goes in twice, once over the eye within `c` and once beneath it here, so the halo
    // outside the lids is laid down two times.
    VectorCanvas out(128, 128);
    out.Draw(lines);
    out.Draw(c);
    return MakeImage(sprites::kDemonEye, out, kWorldPixelsPerUnit);
}

}  // namespace

// Only appends: BuildAllSprites passes one vector through all the families, so what is already in
// `out` must stay.
void BuildBossSprites(std::vector<SpriteImage>& out) {
    out.push_back(ShipBoss());
    out.push_back(ShotPointMarker(sprites::kShipBossShotPoint, false));
    out.push_back(DemonBoss());
    out.push_back(DemonEye());
    out.push_back(ShotPointMarker(sprites::kDemonShotPoint, true));
}

}  // namespace af::art
