// The main menu screen: the title, the lifetime statistics, the way to the level map, the shop, the
// settings and the leaderboard, and the player's ship on show.
#include <string>

#include "content/art/SpriteNames.h"
#include "content/scenes/MenuScreens.h"
#include "content/ui/WidgetKit.h"
#include "menu/ShipShowcase.h"
#include "menu/shop/SkinPanelPreview.h"
#include "platform/core/Debug.h"
#include "platform/ui/FocusScope.h"

namespace af {

namespace {

using namespace ui;

struct StatRow {
    const char* name;
    const char* caption;
    std::string_view icon;
    Color iconColor;
    Ref<Text> MainCanvasScript::*label;
};

void BuildStatistics(const MenuBuild& b, GameObject* screen) {
    GameObject* panel = Panel(screen, "Statistics", {anchor::kLeft, {70, -80}, {580, 700}, {0, 0.5f}});
    AddPicture(panel, sprites::kPanel, {1, 1, 1, 0.92f});
    Label(panel, "Title", "STATISTICS", 50, palette::kCyan, {anchor::kTop, {0, -62}, {540, 70}});
    const StatRow rows[] = {
        {"HiScore", "High score", sprites::kIconTrophy, palette::kGold, &MainCanvasScript::hiScoreText},
        {"EnemyKills", "Enemies destroyed", sprites::kEnemy[0], palette::kWhite, &MainCanvasScript::enemyKillsText},
        {"BossKills", "Bosses destroyed", sprites::kDemonBoss, palette::kRed, &MainCanvasScript::bossKillsText},
        {"MaxStage", "Highest stage", sprites::kIconStar, palette::kCyan, &MainCanvasScript::maxStageText},
        {"MaxCheckpoint", "Highest checkpoint", sprites::kIconCheck, palette::kGreen,
         &MainCanvasScript::maxCheckpointText},
        {"TotalGameplay", "Games played", sprites::kIconPlay, palette::kMagenta, &MainCanvasScript::totalGameplayText},
    };
    float y = -150;
    for (const StatRow& row : rows) {
        GameObject* line = Panel(panel, row.name, {anchor::kTop, {0, y}, {500, 84}});
        Picture(line, "Icon", row.icon, {anchor::kLeft, {0, 0}, {64, 64}, {0, 0.5f}}, row.iconColor);
        Label(line, "Caption", row.caption, 30, palette::kPale, {anchor::kLeft, {84, 16}, {416, 40}, {0, 0.5f}},
              TextAlign::Left);
        b.menu->*row.label = Label(line, "Value", "0", 40, palette::kWhite,
                                   {anchor::kLeft, {84, -20}, {416, 48}, {0, 0.5f}}, TextAlign::Left);
        y -= 90;
    }
}

// Built in the first skin's look; the showcase puts on the skin in use when the menu starts.
void BuildShipShowcase(const MenuBuild& b, GameObject* screen) {
    GameObject* show = Panel(screen, "Ship", {anchor::kRight, {-300, 10}, {420, 420}});
    auto* showcase = show->AddComponent<ShipShowcase>();
    showcase->glow = Picture(show, "Glow", sprites::kSoftParticle, Centred({0, 0}, {520, 520}), {0.3f, 0.8f, 1, 0.35f});
    auto* preview = show->AddComponent<SkinPanelPreview>();
    // Image 0 is the body; of the turret parts only the last gun stage's is on show (3), over the
    // base every skin shares, which the skin does not dress.
    preview->images.resize(4);
    preview->images[0] = Picture(show, "Body", sprites::kShipBody[0], Centred({0, 0}, {300, 300}));
    Picture(show, "TurretBase", sprites::kTurretBase, Centred({0, 0}, {300, 300}));
    preview->images[3] = Picture(show, "Turret", sprites::kShipTurret[0][2], Centred({0, 0}, {300, 300}));
    showcase->preview = preview;
    b.menu->shipShowcase = showcase;
}

// Under the ship: a coin rush visit for watching an advertisement (the video icon, as on the level
// dialog's advertisement button).
void BuildGetMoneyButton(const MenuBuild& b, GameObject* screen) {
    IconButton(screen, "GetMoneyButton", sprites::kButtonGold, sprites::kIconVideo,
               {anchor::kRight, {-300, -290}, {520, 120}}, b.Call([](MainCanvasScript& m) {
                   m.PlayButtonSound();
                   m.WatchAdsGetMoney();
               }),
               "COIN RUSH");
    Label(screen, "GetMoneyHint", "Watch an ad, collect coins", 30, palette::kPale,
          {anchor::kRight, {-300, -380}, {520, 44}});
}

void BuildButtons(const MenuBuild& b, GameObject* screen, FocusScope& scope) {
    GameObject* column = Panel(screen, "Buttons", Centred({0, -60}, {560, 700}));
    Button* play = IconButton(column, "PlayButton", sprites::kButtonGreen, sprites::kIconPlay,
                              {anchor::kTop, {0, -90}, {520, 170}},
                              b.Call([](MainCanvasScript& m) { m.OpenLevelSelectMenu(); }), "PLAY");
    scope.firstFocus = play;
    IconButton(column, "ShopButton", sprites::kButtonGold, sprites::kIconShop, {anchor::kTop, {0, -285}, {520, 130}},
               b.Call([](MainCanvasScript& m) { m.OpenShopMenu(); }), "SHOP");
    IconButton(column, "SettingsButton", sprites::kButtonCyan, sprites::kIconSettings,
               {anchor::kTop, {0, -435}, {520, 130}}, b.Call([](MainCanvasScript& m) { m.OpenSettingsMenu(); }),
               "SETTINGS");
    IconButton(column, "LeaderboardButton", sprites::kButtonMagenta, sprites::kIconTrophy,
               {anchor::kTop, {0, -585}, {520, 130}}, b.Call([](MainCanvasScript& m) {
                   m.PlayButtonSound();
                   m.OnButtonShowLeaderboard();
               }),
               "LEADERBOARD");
#if ASTROFRAY_DEV_BUILD
    // Coins to try the shop with, for development only: a player never meets free coins.
    if (Debug::devTools())
        IconButton(screen, "TestCoinsButton", sprites::kButtonDisabled, sprites::kIconCoinBag,
                   {anchor::kBottomRight, {-40, 40}, {400, 90}, {1, 0}},
                   b.Call([](MainCanvasScript& m) { m.GetCoinTesting(); }), "+10,000 (TEST)");
#endif
}

}  // namespace

GameObject* BuildMainMenuScreen(const MenuBuild& b) {
    GameObject* screen = ScreenRoot(b, "MainMenu");
    FocusScope* scope = screen->GetComponent<FocusScope>();
    scope->onBack = nullptr;  // the first screen: nowhere further back to go
    Label(screen, "Title", "ASTROFRAY", 150, palette::kCyan, {anchor::kTop, {0, -120}, {1400, 180}});
    Label(screen, "Tagline", "HOLD THE LINE AMONG THE STARS", 32, palette::kMagenta,
          {anchor::kTop, {0, -220}, {1200, 50}});
    BuildStatistics(b, screen);
    BuildButtons(b, screen, *scope);
    BuildShipShowcase(b, screen);
    BuildGetMoneyButton(b, screen);
    return screen;
}

}  // namespace af
