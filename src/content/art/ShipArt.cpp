// Player ship skins: six hulls with their own colours, and the turret pictures that stack on them.
#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. A skin's place in this list is also its case number in Design and its index in the
// sprite name tables.
const std::array<SkinStyle, sprites::kSkinCount>& SkinStyles() {
    static const std::array<SkinStyle, sprites::kSkinCount> styles = {{
        {"Azure Arrow", {0.15f, 0.9f, 1.0f, 1}, {0.55f, 0.65f, 1.0f, 1}},
        {"Crimson Fang", {1.0f, 0.25f, 0.22f, 1}, {1.0f, 0.62f, 0.15f, 1}},
        {"Venom", {0.3f, 1.0f, 0.35f, 1}, {0.85f, 1.0f, 0.25f, 1}},
        {"Nebula", {1.0f, 0.3f, 0.85f, 1}, {0.7f, 0.45f, 1.0f, 1}},
        {"Solar", {1.0f, 0.8f, 0.15f, 1}, {1.0f, 0.5f, 0.12f, 1}},
        {"Phantom", {0.65f, 0.4f, 1.0f, 1}, {0.95f, 0.55f, 1.0f, 1}},
    }};
    return styles;
}

namespace art {

namespace {

// Bodies, turrets and the turret base all use this canvas with the same centre. That is what lets
// the game lay them over each other without offsets, so a new size must apply to all of them.
constexpr int kShipCanvas = 112;
constexpr float kShipGlow = 7.0f;
constexpr float kShipGlowStrength = 1.9f;

// Describes the right half of a ship; Body mirrors everything except the canopy, which sits on the
// axis. Negative y is forward.
struct HullDesign {
    std::vector<Vector2> half;  // right side, nose first, ending on the axis at the tail
    Vector2 cockpit;            // centre of the canopy
    Vector2 cockpitSize;        // half width, half length
    std::vector<std::pair<Vector2, Vector2>> panelLines;  // mirrored detail lines
    std::vector<Vector2> engines;                        // mirrored engine lights
};

// The points of each half must run in order from nose to tail, starting and ending at x = 0, so
// that the mirrored outline closes. The last design also serves any number without a case of its
// own.
HullDesign Design(int skin) {
    switch (skin) {
        case 0:  // arrowhead fighter
            return {{{0, -40}, {6, -27}, {10, -9}, {33, 14}, {36, 26}, {15, 21}, {10, 30}, {0, 25}},
                    {0, -13}, {4.5f, 9},
                    {{{12, 0}, {30, 17}}, {{6, 6}, {9, 22}}},
                    {{6, 27}}};
        case 1:  // forward-swept prongs
            return {{{0, -36}, {7, -22}, {11, -6}, {19, -12}, {29, -36}, {34, -10}, {31, 13}, {17, 28}, {7, 23}, {0, 31}},
                    {0, -10}, {4.5f, 8},
                    {{{14, -4}, {28, -26}}, {{14, 8}, {28, 4}}},
                    {{9, 26}}};
        case 2:  // broad delta with side pods
            return {{{0, -35}, {9, -16}, {20, -2}, {23, -16}, {30, -17}, {34, -2}, {34, 22}, {26, 27}, {20, 18}, {10, 24}, {0, 20}},
                    {0, -8}, {5, 9},
                    {{{27, -12}, {27, 20}}, {{10, 2}, {20, 12}}},
                    {{30, 26}, {8, 22}}};
        case 3: {  // saucer with tail fins
            std::vector<Vector2> half{{0, -38}, {5, -27}};
            for (int i = 0; i <= 8; ++i) {
                // Nine points on a circle of radius 25 round (0, 2), from -1.2 to 1.0 radians. The
                // middle one, at -0.1, lands near (24.9, -0.5), the widest part of the saucer.
                float a = -1.2f + 2.2f * float(i) / 8.0f;
                half.push_back({std::cos(a) * 25.0f, 2 + std::sin(a) * 25.0f});
            }
            // The fins continue the outline from where the arc stops and bring it back to the
            // axis.
            for (Vector2 p : std::vector<Vector2>{{24, 24}, {33, 35}, {16, 29}, {7, 25}, {0, 29}}) half.push_back(p);
            return {half, {0, -6}, {7, 10},
                    {{{13, -12}, {19, 4}}, {{12, 14}, {22, 10}}},
                    {{6, 26}}};
        }
        case 4:  // heavy X frame
            return {{{0, -34}, {7, -24}, {10, -7}, {20, -20}, {31, -27}, {28, -10}, {18, 4}, {34, 24}, {30, 33}, {14, 20}, {8, 28}, {0, 24}},
                    {0, -11}, {5, 9},
                    {{{12, -8}, {25, -21}}, {{14, 10}, {29, 27}}},
                    {{8, 25}}};
        default:  // stealth bat wing
            return {{{0, -32}, {11, -15}, {38, 4}, {33, 10}, {31, 22}, {23, 14}, {17, 26}, {8, 17}, {0, 24}},
                    {0, -9}, {5, 10},
                    {{{12, -6}, {33, 8}}, {{9, 6}, {22, 18}}},
                    {{13, 22}}};
    }
}

// Paints from the bottom up: hull, panel lines, canopy, engine lights. Anything moved before the
// hull would be covered by it.
SpriteImage Body(int skin) {
    const SkinStyle& style = SkinStyles()[std::size_t(skin)];
    HullDesign d = Design(skin);
    NeonSprite s(kShipCanvas, kShipCanvas);
    Path hull = Path::MirroredOutline(d.half);
    s.Hull(hull, style.primary, 3.2f);
    for (auto [a, b] : d.panelLines) {
        s.Line(a, b, WithAlpha(style.primary, 0.75f), 1.6f);
        s.Line({-a.x, a.y}, {-b.x, b.y}, WithAlpha(style.primary, 0.75f), 1.6f);
    }
    Path canopy = Path().AddEllipse(d.cockpit, d.cockpitSize.x, d.cockpitSize.y);
    // The gradient spans exactly the length of the canopy, pale at the front and dark at the back,
    // which reads as curved glass.
    s.body().Fill(canopy, Paint::Linear({0, d.cockpit.y - d.cockpitSize.y}, {0, d.cockpit.y + d.cockpitSize.y},
                                       {{0, Mix(style.accent, Color::white(), 0.5f)}, {1, Scale(style.accent, 0.35f, 0.9f)}}));
    s.Line(canopy, style.accent, 1.8f);
    for (Vector2 e : d.engines) {
        s.Light(e, 2.6f, Rgb(1.0f, 0.75f, 0.35f));
        // A light on the axis is its own mirror image, so it is drawn once; a second would double
        // its brightness.
        if (e.x != 0) s.Light({-e.x, e.y}, 2.6f, Rgb(1.0f, 0.75f, 0.35f));
    }
    return s.Finish(sprites::kShipBody[std::size_t(skin)], kShipGlow, kShipGlowStrength, kWorldPixelsPerUnit);
}

// top is the muzzle and must be the smaller number, since bottom - top is the barrel's height. The
// light sits 1.5 px behind the muzzle.
void Barrel(NeonSprite& s, float x, float top, float bottom, float halfWidth, Color c) {
    Path p = Path().AddRoundedRect(x - halfWidth, top, halfWidth * 2, bottom - top, halfWidth * 0.6f);
    s.Hull(p, c, 1.8f, 0.9f, 0.35f);
    s.Light({x, top + 1.5f}, halfWidth * 0.55f, Mix(c, Color::white(), 0.3f));
}

// Stage 1: one centre gun; stage 2: a pair beside it; stage 3: a heavy centre gun with outer guns.
// Stacked, the pictures add up to a five-barrel battery.
SpriteImage Turret(int skin, int stage) {
    const SkinStyle& style = SkinStyles()[std::size_t(skin)];
    NeonSprite s(kShipCanvas, kShipCanvas);
    Color c = style.accent;
    // The stage 3 centre gun is wider and longer than that of stage 1 (44 px forward against 36)
    // and lies over it, which is why three plus two plus one barrels show as five.
    if (stage == 1) {
        Barrel(s, 0, -36, -4, 3.2f, c);
    } else if (stage == 2) {
        for (float x : {-10.0f, 10.0f}) Barrel(s, x, -29, 2, 2.7f, c);
        // The arc's radius equals the guns' offset of 10, so its ends meet the two barrels and it
        // looks like a mount holding them.
        s.Line(Path().AddArc({0, 0}, 10, -kPi, 0), WithAlpha(c, 0.8f), 1.6f);
    } else {
        for (float x : {-19.0f, 19.0f}) Barrel(s, x, -23, 4, 2.5f, c);
        Barrel(s, 0, -44, -8, 4.2f, Mix(c, style.primary, 0.35f));
        // A bracket from one outer gun to the other, bent forward to pass across the centre gun.
        s.Line(Path().MoveTo({-19, 2}).LineTo({-8, -7}).LineTo({8, -7}).LineTo({19, 2}), WithAlpha(c, 0.85f), 1.8f);
    }
    // Stages count from 1 and the name table from 0. A stage of 0 would wrap round to a huge
    // index.
    return s.Finish(sprites::kShipTurret[std::size_t(skin)][std::size_t(stage - 1)], 5.0f, 1.7f,
                    kWorldPixelsPerUnit);
}

// One neutral base serves all skins, so it takes no colour from SkinStyles.
SpriteImage TurretBase() {
    NeonSprite s(kShipCanvas, kShipCanvas);
    Color c = Rgb(0.85f, 0.9f, 1.0f);
    s.Hull(Path().AddCircle({0, 0}, 8.5f), c, 2.2f, 0.9f, 0.3f);
    s.Line(Path().AddArc({0, 0}, 4.5f, -kPi * 0.9f, -kPi * 0.1f), c, 1.4f);
    s.Light({0, 0}, 2.0f, c);
    return s.Finish(sprites::kTurretBase, 5.0f, 1.5f, kWorldPixelsPerUnit);
}

}  // namespace

// Goes skin by skin, the body before its turret stages, with the shared base at the very end.
void BuildShipSprites(std::vector<SpriteImage>& out) {
    for (int skin = 0; skin < sprites::kSkinCount; ++skin) {
        out.push_back(Body(skin));
        for (int stage = 1; stage <= sprites::kTurretStages; ++stage) out.push_back(Turret(skin, stage));
    }
    out.push_back(TurretBase());
}

}  // namespace art
}  // namespace af
