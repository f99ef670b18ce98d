// HUD and menu art: icons, boost badges, stretchable buttons, panels and bars, the joystick.
#include <cmath>

#include "content/art/ArtFamilies.h"
#include "content/art/ArtKit.h"

namespace af::art {

namespace {

// The icons are drawn around the middle of a square canvas, so with a side of 128 their
// coordinates run from -64 to 64, with y growing downwards.
constexpr int kIcon = 128;
constexpr float kLine = 7.0f;

const Color kCyan = Rgb(0.25f, 0.9f, 1);
const Color kGold = Rgb(1, 0.8f, 0.2f);
const Color kRed = Rgb(1, 0.25f, 0.35f);
const Color kGreen = Rgb(0.3f, 1, 0.45f);
const Color kMagenta = Rgb(1, 0.3f, 0.85f);
const Color kPale = Rgb(0.85f, 0.88f, 1);

// Gives the icons on the 128 px canvas the same finishing numbers and scale. The 64 px HUD coin
// calls Finish itself with smaller ones.
SpriteImage Done(NeonSprite& s, std::string_view name) { return s.Finish(name, 9.0f, 2.0f, kUiPixelsPerUnit); }

SpriteImage Heart() {
    NeonSprite s(kIcon, kIcon);
    // Starts at the bottom tip (0, 40), climbs the left side to the notch at (0, -24) and comes
    // back down with the same numbers and x negated. A point moved on one side must be moved on
    // the other to keep the heart even.
    Path p = Path().MoveTo({0, 40}).CubicTo({-30, 18}, {-48, 2}, {-46, -18}).CubicTo({-44, -40}, {-14, -46}, {0, -24})
                 .CubicTo({14, -46}, {44, -40}, {46, -18}).CubicTo({48, 2}, {30, 18}, {0, 40}).Close();
    s.Hull(p, Rgb(1, 0.25f, 0.45f), kLine, 0.9f, 0.45f);
    // A highlight on the left lobe: the arc goes from -171 to -99 degrees, that is from the far
    // left nearly to the top.
    s.Line(Path().AddArc({-24, -16}, 12, -kPi * 0.95f, -kPi * 0.55f), Rgb(1, 0.8f, 0.85f), 3.0f);
    return Done(s, sprites::kIconHeart);
}

SpriteImage Pause() {
    NeonSprite s(kIcon, kIcon);
    // x is the middle of a bar, so the bars cover -26 to -10 and 10 to 26 and leave a gap of 20.
    for (float x : {-18.0f, 18.0f}) s.Hull(Path().AddRoundedRect(x - 8, -34, 16, 68, 6), kCyan, 5.0f, 0.85f, 0.4f);
    return Done(s, sprites::kIconPause);
}

SpriteImage Play() {
    NeonSprite s(kIcon, kIcon);
    // The corners' x values average (-22 + 38 - 22) / 3 = -2, so the triangle's weight sits close
    // to the middle although its box reaches further right.
    s.Hull(Path().AddPolygon({{-22, -38}, {38, 0}, {-22, 38}}), kGreen, kLine, 0.85f, 0.4f);
    return Done(s, sprites::kIconPlay);
}

SpriteImage Close() {
    NeonSprite s(kIcon, kIcon);
    s.Line({-30, -30}, {30, 30}, kRed, 10);
    s.Line({30, -30}, {-30, 30}, kRed, 10);
    return Done(s, sprites::kIconClose);
}

SpriteImage Back() {
    NeonSprite s(kIcon, kIcon);
    s.Line(Path().MoveTo({-2, -34}).LineTo({-36, 0}).LineTo({-2, 34}), kCyan, 9);
    // The shaft starts at x = -34, just inside the arrow head's corner at -36, so the two thick
    // strokes join without a gap.
    s.Line({-34, 0}, {36, 0}, kCyan, 9);
    return Done(s, sprites::kIconBack);
}

SpriteImage Settings() {
    NeonSprite s(kIcon, kIcon);
    std::vector<Vector2> gear;
    const int teeth = 8;
    // Four points make one tooth: numbers 1 and 2 lie on the outer radius 44, numbers 0 and 3 on
    // the inner 34. Eight teeth give 32 points, 11.25 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        float a = 2 * kPi * float(i) / float(teeth * 4);
        float r = (i % 4 == 1 || i % 4 == 2) ? 44.0f : 34.0f;
        gear.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    Path p = Path().AddPolygon(gear);
    Path hole;
    hole.AddCircle({0, 0}, 14);
    std::vector<Vector2> h = hole.contours().front().points;
    // Turns the circle's direction round, because under a non-zero winding fill an inner contour
    // cuts a hole just when it runs against the outer one. The gear's own points go by increasing
    // angle.
    std::reverse(h.begin(), h.end());
    p.AddPolygon(h);
    s.Hull(p, kPale, 5.0f, 0.85f, 0.4f);
    return Done(s, sprites::kIconSettings);
}

SpriteImage Shop() {
    NeonSprite s(kIcon, kIcon);
    s.Hull(Path().AddPolygon({{-34, -18}, {40, -18}, {30, 18}, {-26, 18}}), kGold, 5.5f, 0.85f, 0.35f);
    // The handle follows the basket's left side: between (-38, -34) and (-24, 28) it passes x =
    // -34.4 at y = -18 and x = -26.3 at y = 18, next to the basket corners at -34 and -26. Change
    // both together.
    s.Line(Path().MoveTo({-50, -34}).LineTo({-38, -34}).LineTo({-24, 28}).LineTo({34, 28}), kGold, 5.5f);
    s.Line({-8, -18}, {-6, 18}, WithAlpha(kGold, 0.7f), 3);
    s.Line({14, -18}, {10, 18}, WithAlpha(kGold, 0.7f), 3);
    for (float x : {-18.0f, 28.0f}) s.Line(Path().AddCircle({x, 40}, 6), kGold, 4.5f);
    return Done(s, sprites::kIconShop);
}

SpriteImage CoinBag() {
    NeonSprite s(kIcon, kIcon);
    Path bag = Path().MoveTo({-12, -26}).CubicTo({-48, -4}, {-50, 44}, {0, 44}).CubicTo({50, 44}, {48, -4}, {12, -26}).Close();
    s.Hull(bag, Rgb(0.95f, 0.65f, 0.2f), 5.5f, 0.88f, 0.35f);
    s.Hull(Path().AddPolygon({{-12, -26}, {-22, -44}, {22, -44}, {12, -26}}), Rgb(0.95f, 0.65f, 0.2f), 5.0f, 0.88f, 0.35f);
    NeonSprite& ref = s;
    // DrawCoin takes no position, so the origin is moved instead, to 10 px below the canvas middle
    // (64, 64), where the bag is widest. Both layers need the same shift or the coin's fill and
    // outline would part, and it comes after the bag, since later drawing is shifted too.
    ref.body().SetTransform(Affine::Translate(64, 74));
    ref.lines().SetTransform(Affine::Translate(64, 74));
    DrawCoin(ref, 17);
    return Done(s, sprites::kIconCoinBag);
}

// Every length is multiplied by k and measured from `at`, which lies between the shackle and the
// body. With `at` = (0, -20) and k = 1 the shackle's arc peaks at y = -46 and the body covers y =
// -18 to 28.
void LockShape(NeonSprite& s, Vector2 at, float k, Color c) {
    // The arc runs over the top from left to right, so the right leg can continue the same path
    // while the left one needs its own. Both legs end 2k below the body's top edge, which leaves
    // no gap between them.
    s.Line(Path().AddArc({at.x, at.y - 6 * k}, 20 * k, -kPi, 0).LineTo({at.x + 20 * k, at.y + 4 * k}), c, 6 * k);
    s.Line(Path().MoveTo({at.x - 20 * k, at.y - 6 * k}).LineTo({at.x - 20 * k, at.y + 4 * k}), c, 6 * k);
    s.Hull(Path().AddRoundedRect(at.x - 32 * k, at.y + 2 * k, 64 * k, 46 * k, 8 * k), c, 5.5f * k, 0.9f, 0.35f);
    s.body().FillCircle({at.x, at.y + 20 * k}, 6 * k, Mix(c, Color::white(), 0.5f));
    s.body().Fill(Path().AddPolygon({{at.x - 3 * k, at.y + 22 * k}, {at.x + 3 * k, at.y + 22 * k}, {at.x + 4 * k, at.y + 36 * k}, {at.x - 4 * k, at.y + 36 * k}}),
                  Mix(c, Color::white(), 0.5f));
}

SpriteImage Lock() {
    NeonSprite s(kIcon, kIcon);
    LockShape(s, {0, -20}, 1.0f, kPale);
    return Done(s, sprites::kIconLock);
}

SpriteImage StarIcon() {
    NeonSprite s(kIcon, kIcon);
    // The start angle points one tip straight up. The two lowest tips reach only 48 * cos(36°) =
    // 38.8 below the centre, so the centre is lowered by 4 and the star covers y = -44 to about
    // 42.8.
    s.Hull(Path().AddStar({0, 4}, 48, 21, 5, -kPi / 2), kGold, 5.5f, 0.9f, 0.5f);
    return Done(s, sprites::kIconStar);
}

SpriteImage Check() {
    NeonSprite s(kIcon, kIcon);
    s.Line(Path().MoveTo({-36, 2}).LineTo({-10, 28}).LineTo({38, -26}), kGreen, 11);
    return Done(s, sprites::kIconCheck);
}

SpriteImage Trophy() {
    NeonSprite s(kIcon, kIcon);
    Path cup = Path().MoveTo({-30, -40}).LineTo({30, -40}).CubicTo({30, 0}, {14, 10}, {0, 12}).CubicTo({-14, 10}, {-30, 0}, {-30, -40}).Close();
    // The handles are half circles around the cup's sides at x = -30 and 30: this one bulges left,
    // from -90 back to -270 degrees, the next one right, from -90 to 90.
    s.Line(Path().AddArc({-30, -22}, 13, -kPi * 0.5f, -kPi * 1.5f), kGold, 5);
    s.Line(Path().AddArc({30, -22}, 13, -kPi * 0.5f, kPi * 0.5f), kGold, 5);
    s.Hull(cup, kGold, 5.5f, 0.9f, 0.45f);
    s.Line({0, 12}, {0, 30}, kGold, 6);
    s.Hull(Path().AddRoundedRect(-22, 30, 44, 12, 4), kGold, 5, 0.9f, 0.45f);
    return Done(s, sprites::kIconTrophy);
}

SpriteImage Chat() {
    NeonSprite s(kIcon, kIcon);
    Path bubble = Path().AddRoundedRect(-44, -36, 88, 60, 18);
    s.Hull(bubble, kCyan, 5.5f, 0.85f, 0.35f);
    // The tail begins at y = 22, while the bubble reaches down to 24, so the two shapes overlap.
    // The dots sit at y = -6, the middle of the bubble.
    s.Hull(Path().AddPolygon({{-20, 22}, {-30, 44}, {2, 22}}), kCyan, 5.0f, 0.85f, 0.35f);
    for (float x : {-20.0f, 0.0f, 20.0f}) s.Light({x, -6}, 4.5f, kCyan);
    return Done(s, sprites::kIconChat);
}

SpriteImage Video() {
    NeonSprite s(kIcon, kIcon);
    s.Hull(Path().AddRoundedRect(-48, -32, 96, 64, 16), kRed, 5.5f, 0.85f, 0.35f);
    s.body().Fill(Path().AddPolygon({{-12, -18}, {20, 0}, {-12, 18}}), Rgb(1, 0.85f, 0.88f));
    s.Line(Path().AddPolygon({{-12, -18}, {20, 0}, {-12, 18}}), Rgb(1, 0.6f, 0.65f), 2.5f);
    return Done(s, sprites::kIconVideo);
}

SpriteImage Feedback() {
    NeonSprite s(kIcon, kIcon);
    s.Hull(Path().AddRoundedRect(-46, -30, 92, 62, 8), kMagenta, 5.5f, 0.85f, 0.35f);
    s.Line(Path().MoveTo({-42, -24}).LineTo({0, 8}).LineTo({42, -24}), kMagenta, 5.0f);
    return Done(s, sprites::kIconFeedback);
}

SpriteImage HudCoin() {
    NeonSprite s(64, 64);
    DrawCoin(s, 22);
    return s.Finish(sprites::kIconCoin, 6.0f, 1.8f, kUiPixelsPerUnit);
}

SpriteImage Badge(std::string_view name, Symbol symbol, Color c) {
    NeonSprite s(kIcon, kIcon);
    s.Hull(Path().AddCircle({0, 0}, 48), c, 6.0f, 0.85f, 0.3f);
    s.Line(Path().AddCircle({0, 0}, 39), WithAlpha(c, 0.4f), 2.0f);
    DrawSymbol(s, symbol, 27, Mix(c, Color::white(), 0.3f));
    return Done(s, name);
}

// A rounded frame inset by `margin` so its glow fits; `fill` is the translucent inside.
SpriteImage Frame(std::string_view name, int w, int h, float margin, float radius, Color line, Color fill, float width,
                  float pixelsPerUnit = kUiPixelsPerUnit) {
    // The origin is the top left corner here, not the middle, so the outline can be laid out from
    // `margin`: a 192x96 button with margin 8 gets an outline of 176x80.
    NeonSprite s(w, h, {0, 0});
    Path p = Path().AddRoundedRect(margin, margin, float(w) - 2 * margin, float(h) - 2 * margin, radius);
    s.body().Fill(p, Paint::Linear({0, margin}, {0, float(h) - margin}, {{0, fill}, {1, Scale(fill, 0.45f, fill.a)}}));
    s.Line(p, line, width);
    // The first number follows the margin and stays below it, as 8 gives 7.2; a frame with a
    // smaller margin therefore gets a smaller one too.
    return s.Finish(name, margin * 0.9f, 1.8f, pixelsPerUnit, {0.5f, 0.5f});
}

SpriteImage BarFill() {
    VectorCanvas c(256, 28);
    // Leaves 2 px clear all round. The rounded ends finish 2 + 10 = 12 px in, inside the side
    // borders of 14 in kNineSlices, so stretching does not distort them.
    c.Fill(Path().AddRoundedRect(2, 2, 252, 24, 10),
           Paint::Linear({0, 2}, {0, 26}, {{0, Color::white()}, {0.5f, Rgb(0.92f, 0.92f, 0.92f)}, {1, Rgb(0.7f, 0.7f, 0.7f)}}));
    return MakeImage(sprites::kBarFill, c, kUiPixelsPerUnit);
}

SpriteImage JoystickBase() {
    NeonSprite s(256, 256);
    s.body().FillCircle({0, 0}, 110, Paint::Radial({0, 0}, 110, {{0, Rgb(0.1f, 0.4f, 0.5f, 0.12f)}, {1, Rgb(0.1f, 0.5f, 0.65f, 0.35f)}}));
    s.Line(Path().AddCircle({0, 0}, 110), WithAlpha(kCyan, 0.85f), 5);
    s.Line(Path().AddCircle({0, 0}, 72), WithAlpha(kCyan, 0.3f), 2);
    for (int i = 0; i < 4; ++i) {
        Affine r = Affine::Rotate(kPi / 2 * float(i));
        // One chevron is drawn at the top, between the rings of radius 72 and 110, and turned by
        // quarter circles to mark the four directions.
        Path chevron = Path().Append(Path().MoveTo({-12, -80}).LineTo({0, -92}).LineTo({12, -80}), r);
        s.Line(chevron, WithAlpha(kCyan, 0.7f), 4);
    }
    return s.Finish(sprites::kJoystickBase, 10.0f, 1.6f, kUiPixelsPerUnit);
}

SpriteImage JoystickKnob() {
    NeonSprite s(128, 128);
    // The gradient's centre lies up and left of the knob's middle, which makes the disc look
    // rounded and lit from that side.
    s.body().FillCircle({0, 0}, 48, Paint::Radial({-14, -16}, 64, {{0, Rgb(0.6f, 0.95f, 1, 0.9f)}, {0.5f, Rgb(0.1f, 0.55f, 0.75f, 0.8f)}, {1, Rgb(0.05f, 0.2f, 0.35f, 0.8f)}}));
    s.Line(Path().AddCircle({0, 0}, 48), kCyan, 5);
    s.Line(Path().AddCircle({0, 0}, 30), WithAlpha(kCyan, 0.5f), 2.5f);
    return s.Finish(sprites::kJoystickKnob, 9.0f, 1.8f, kUiPixelsPerUnit);
}

}  // namespace

// Appends to `out` and leaves what it already holds. Each "ui/" name in SpriteNames.h gets its
// picture here, so a new name needs a new line.
void BuildUiSprites(std::vector<SpriteImage>& out) {
    out.push_back(Heart());
    out.push_back(Pause());
    out.push_back(Play());
    out.push_back(Close());
    out.push_back(Back());
    out.push_back(Settings());
    out.push_back(Shop());
    out.push_back(CoinBag());
    out.push_back(Lock());
    out.push_back(StarIcon());
    out.push_back(Check());
    out.push_back(Trophy());
    out.push_back(Chat());
    out.push_back(Video());
    out.push_back(Feedback());
    out.push_back(HudCoin());
    out.push_back(Badge(sprites::kIconSuperPower, Symbol::Bolt, Rgb(0.4f, 0.95f, 1)));
    out.push_back(Badge(sprites::kBoostSpeed, Symbol::Speed, Rgb(0.2f, 0.85f, 1)));
    out.push_back(Badge(sprites::kBoostDamage, Symbol::Damage, Rgb(1, 0.25f, 0.3f)));
    out.push_back(Badge(sprites::kBoostFireRate, Symbol::FireRate, Rgb(1, 0.85f, 0.2f)));
    out.push_back(Badge(sprites::kBoostScore, Symbol::Score, Rgb(1, 0.3f, 0.85f)));
    const Color navy = Rgb(0.1f, 0.16f, 0.32f, 0.88f);
    // Margin plus radius must stay within the borders in kNineSlices, or the rounding would be
    // stretched: 8 + 28 = 36 against 44 here, 12 + 32 = 44 against 52 for the panel. The radius is
    // repeated there as cornerRadius.
    out.push_back(Frame(sprites::kButtonCyan, 192, 96, 8, 28, kCyan, Rgb(0.08f, 0.4f, 0.55f, 0.85f), 4.5f));
    out.push_back(Frame(sprites::kButtonMagenta, 192, 96, 8, 28, kMagenta, Rgb(0.5f, 0.1f, 0.42f, 0.85f), 4.5f));
    out.push_back(Frame(sprites::kButtonGold, 192, 96, 8, 28, kGold, Rgb(0.5f, 0.34f, 0.06f, 0.85f), 4.5f));
    out.push_back(Frame(sprites::kButtonGreen, 192, 96, 8, 28, kGreen, Rgb(0.1f, 0.45f, 0.18f, 0.85f), 4.5f));
    out.push_back(Frame(sprites::kButtonDisabled, 192, 96, 8, 28, Rgb(0.5f, 0.52f, 0.6f), Rgb(0.2f, 0.2f, 0.25f, 0.8f), 4.0f));
    out.push_back(Frame(sprites::kPanel, 256, 256, 12, 32, kCyan, navy, 4.0f));
    // The top and bottom borders in kNineSlices use up the whole height of both bar frames, 24 +
    // 24 = 48 and 22 + 22 = 44, so no rows are left between them to stretch.
    out.push_back(Frame(sprites::kBossBarFrame, 512, 48, 7, 14, kRed, Rgb(0.25f, 0.05f, 0.1f, 0.75f), 3.5f));
    out.push_back(Frame(sprites::kSkillBarFrame, 384, 44, 7, 12, kCyan, Rgb(0.05f, 0.2f, 0.3f, 0.75f), 3.0f));
    out.push_back(BarFill());
    out.push_back(JoystickBase());
    out.push_back(JoystickKnob());
}

}  // namespace af::art
