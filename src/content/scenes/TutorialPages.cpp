// The tutorial: six pages that teach the game with its own pictures: moving, aiming, pickups, bosses,
// the super power and the shop.
#include <string>
#include <vector>

#include "content/art/SpriteNames.h"
#include "content/scenes/MenuScreens.h"
#include "content/ui/WidgetKit.h"

namespace af {

namespace {

using namespace ui;

// One picture on a page. Colour comes last with a default, so a list of sprite, place and size
// alone gives an untinted picture.
struct Sticker {
    std::string_view sprite;
    Vector2 at, size;
    Color color = palette::kWhite;
};

struct Page {
    const char* title;
    // Places are offsets from the middle of the picture area, and later entries cover earlier
    // ones.
    std::vector<Sticker> picture;  // drawn in order, around the middle of the page
    // The line breaks are written into the string, so a changed text has to be broken by hand to
    // fit the 780 wide label.
    const char* text;              // three short lines
};

const Color kBossTint{1, 0.45f, 0.5f, 1};
const Color kGlow{0.35f, 0.8f, 1, 0.35f};

// Stacks a ship from back to front: glow, body, turret base, gun. All share one centre, and the
// glow is half as large again, so a ship of 180 gets a glow of 270.
std::vector<Sticker> Ship(Vector2 at, float size) {
    return {{sprites::kSoftParticle, at, {size * 1.5f, size * 1.5f}, kGlow},
            {sprites::kShipBody[0], at, {size, size}},
            {sprites::kTurretBase, at, {size, size}},
            {sprites::kShipTurret[0][0], at, {size, size}}};
}

// The knob is given as an offset from the stick's centre, not as a place on the page. On the MOVE
// page, a base at {-200, 0} with knob {-45, 45} puts the knob at {-245, 45}, pushed up and to the
// left.
std::vector<Sticker> Stick(Vector2 at, Vector2 knob) {
    return {{sprites::kJoystickBase, at, {210, 210}}, {sprites::kJoystickKnob, at + knob, {96, 96}}};
}

// Flattens the groups into one list and keeps their order, so a later group is drawn over an
// earlier one. The super power page relies on this to put the ship on top of the blast.
std::vector<Sticker> Join(std::vector<std::vector<Sticker>> parts) {
    std::vector<Sticker> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The order here is the order of the pages. Positions are worked out by hand: on the AIM page the
// enemy is {130, 150} from the ship, and the two bullets sit at about one and two thirds of that,
// {43, 50} and {87, 100}. Moving the ship or the enemy means moving the bullets too.
std::vector<Page> Pages() {
    return {
        {"MOVE", Join({Stick({-200, 0}, {-45, 45}), Ship({190, 10}, 180),
                       {{sprites::kSpark, {300, -90}, {40, 40}, palette::kCyan},
                        {sprites::kSpark, {350, -140}, {28, 28}, palette::kCyan}}}),
         "Drag the left stick, or use W A S D, to\nfly your ship. A gamepad's left stick\nsteers too."},
        {"AIM", Join({Ship({-190, -40}, 180), Stick({210, 0}, {50, 40}),
                      {{sprites::kPlayerBullet, {-147, 10}, {36, 60}},
                       {sprites::kPlayerBullet, {-103, 60}, {36, 60}},
                       {sprites::kEnemy[0], {-60, 110}, {90, 90}}}}),
         "The mouse, the arrow keys or the right stick\nturn the turret. Your ship fires on its own:\nkeep it on the enemies and keep moving."},
        {"PICKUPS", {{sprites::kPowerUpGunStage, {-300, 40}, {110, 110}},
                     {sprites::kPowerUpSpeed, {-150, 40}, {110, 110}},
                     {sprites::kPowerUpDamage, {0, 40}, {110, 110}},
                     {sprites::kPowerUpFireRate, {150, 40}, {110, 110}},
                     {sprites::kPowerUpScore, {300, 40}, {110, 110}},
                     {sprites::kCoin, {-60, -90}, {80, 80}},
                     {sprites::kCoin, {60, -90}, {80, 80}}},
         "Destroyed enemies drop coins and power-ups:\nan extra gun, or a short boost of speed,\ndamage, fire rate or score."},
        {"BOSSES", {{sprites::kShipBoss, {-190, 0}, {270, 270}, kBossTint},
                    {sprites::kDemonBoss, {190, 0}, {270, 270}, {0.8f, 0.45f, 1, 1}},
                    {sprites::kEnemyBullet, {0, 60}, {50, 50}},
                    {sprites::kHomingBullet, {0, -60}, {60, 60}}},
         "Every stage ending in 5 or 0 brings a boss.\nBeat it and its stage becomes a checkpoint\nyou can start from on the level map."},
        {"SUPER POWER", Join({{{sprites::kSuperBlast, {0, 0}, {360, 360}, {1, 0.5f, 0.95f, 0.9f}}},
                              Ship({0, 0}, 150),
                              {{sprites::kIconSuperPower, {290, -90}, {130, 130}}}}),
         "Once bought in the shop it charges as you\ndestroy enemies. When full, press Space, Y\nor its button to clear the area around you."},
        {"THE SHOP", {{sprites::kIconShop, {-280, 20}, {150, 150}},
                      {sprites::kIconCoinBag, {-110, 20}, {130, 130}},
                      {sprites::kShipBody[1], {70, 20}, {150, 150}},
                      {sprites::kShipBody[2], {240, 20}, {150, 150}}},
         "Spend banked coins on upgrades, abilities\nand new ship skins. Every hundred stages\nopens the way to a new galaxy."},
    };
}

}  // namespace

// Makes one child of frame for each page, with a heading, picture and text, and adds it to the
// menu's page list. Both b.menu and frame must be set, as neither is checked.
void BuildTutorialPages(const MenuBuild& b, GameObject* frame) {
    const std::vector<Page> pages = Pages();
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        // Names count from 1 while the index counts from 0, so pages[0] becomes "Page1".
        GameObject* o = Fill(frame, "Page" + std::to_string(i + 1));
        Label(o, "Heading", page.title, 44, palette::kGold, {anchor::kTop, {0, -30}, {760, 60}});
        GameObject* art = Panel(o, "Picture", {anchor::kCentre, {0, 45}, {760, 320}});
        for (size_t k = 0; k < page.picture.size(); ++k) {
            const Sticker& s = page.picture[k];
            // Made in list order under one parent, which gives the stickers their layering.
            Picture(art, "Art" + std::to_string(k), s.sprite, Centred(s.at, s.size), s.color);
        }
        Label(o, "Text", page.text, 27, palette::kWhite, {anchor::kBottom, {0, 60}, {780, 130}});
        // Only the first page starts visible; the rest exist already and just need switching on.
        o->SetActive(i == 0);
        // Appended in page order, so a position in pageGOs matches the one in Pages. That holds
        // only if the list was empty before this call.
        b.menu->pageGOs.emplace_back(o);
    }
}

}  // namespace af
