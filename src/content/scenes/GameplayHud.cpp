#include "content/scenes/GameplayHud.h"

#include <string>
#include <string_view>

#include "content/art/SpriteNames.h"
#include "content/ui/WidgetKit.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/TouchSticks.h"

namespace af {
namespace {

using namespace ui;
using namespace ui::anchor;
using namespace ui::palette;

// Over the run, a lighter shade than the menus' leaves the frozen field in sight.
constexpr Color kHudShade{0, 0, 0.03f, 0.65f};
constexpr Color kStageBanner{0.45f, 1, 1, 0.5f};

// The score label's place: its top edge, its height, and the largest size its pulse reaches (the
// score booster's 2; a kill's pulse is 1.2 to 1.8).
constexpr float kScoreTop = -24, kScoreHeight = 72, kMaxScorePulse = 2;
// The coin line sits below the room the largest pulse takes; the multiplier and the boosts follow it.
constexpr float kCoinLineY = kScoreTop - kScoreHeight * kMaxScorePulse - 34;

// The panels' buttons: a caption sized to the button.
Button* PanelButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                    Vector2 position, Vector2 size) {
    return TextButton(parent, name, frame, caption, size.y * 0.38f, Centred(position, size));
}

// The HUD's round controls carry an icon alone.
Button* IconOnlyButton(GameObject* parent, const std::string& name, std::string_view frame, std::string_view icon,
                       const Place& at) {
    Button* button = FramedButton(parent, name, frame, at);
    Picture(button->gameObject, "Icon", icon, Centred({0, 0}, at.size * 0.6f));
    return button;
}

void Hide(GameObject* o) { o->SetActive(false); }

// The boss's health and the super power's charge: a framed bar filling from the left, its fill inset
// in the frame by `inset` on every side; returns the fill.
Image* Bar(GameObject* parent, const std::string& name, std::string_view frame, float inset, Color color,
           float amount, const Place& at) {
    GameObject* o = Panel(parent, name, at);
    AddPicture(o, frame);
    Image* bar = AddPicture(Fill(o, "Fill", inset, inset, inset, inset), sprites::kBarFill, color);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = amount;
    return bar;
}

// ---------------------------------------------------------------- run labels

void BuildScoreBlock(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    // The score pulses up to twice its size: it grows from its top-left corner, down and to the
    // right, into room kept free for it above the coin line.
    ui.scoreUI = Label(canvas, "Score", "Score : 0", 54, kWhite,
                       {kTopLeft, {40, kScoreTop}, {720, kScoreHeight}, {0, 1}}, TextAlign::Left);
    Picture(canvas, "CoinIcon", sprites::kIconCoin, {kTopLeft, {40, kCoinLineY}, {52, 52}, {0, 0.5f}});
    ui.in_Game_MoneyUI = Label(canvas, "Coins", "Coin : 0", 42, kGold,
                               {kTopLeft, {104, kCoinLineY}, {600, 56}, {0, 0.5f}}, TextAlign::Left);
    ui.scoreMultiplerUI = Label(canvas, "ScoreMultiplier", "x1", 40, kMagenta,
                                {kTopLeft, {40, kCoinLineY - 60}, {120, 56}, {0, 0.5f}}, TextAlign::Left);
    GameObject* badge = Panel(canvas, "DoubleScore", {kTopLeft, {150, kCoinLineY - 60}, {300, 56}, {0, 0.5f}});
    AddPicture(badge, sprites::kButtonGold, kWhite);
    Label(badge, "Text", "DOUBLE SCORE", 30, kWhite, {kCentre, {0, 0}, {300, 56}});
    ui.scoreAdsMultiplierGO = badge;
    Hide(badge);
}

void BuildBoosts(GameObject* canvas, GameplayHud& hud) {
    hud.boostUI = Panel(canvas, "Boosts", {kTopLeft, {40, kCoinLineY - 134}, {380, 84}, {0, 0.5f}});
    // The boosts are addressed by child index, and any of them may run alone: the shown ones are packed
    // from the left, so one running boost never sits after an empty slot.
    hud.boostUI->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    const std::string_view icons[4] = {sprites::kBoostDamage, sprites::kBoostSpeed, sprites::kBoostFireRate,
                                       sprites::kBoostScore};
    const char* names[4] = {"Damage", "Speed", "FireRate", "Score"};
    for (int i = 0; i < 4; ++i) {
        Image* icon = Picture(hud.boostUI, names[i], icons[i], {{0, 0.5f}, {42.f + 94.f * float(i), 0}, {84, 84}});
        Hide(icon->gameObject);
    }
}

void BuildStageBlock(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    ui.levelUIText = Label(canvas, "Stage", "Stage : 1", 58, kCyan, {kTop, {0, -60}, {700, 76}});
    // High above the ship (the view's centre), under the boss panel that arrives with the same raise,
    // and see-through: the enemies coming from ahead stay in sight behind it.
    GameObject* banner = Panel(canvas, "StageNumber", {kTop, {0, -300}, {600, 150}});
    AddText(banner, "1", 130, kStageBanner);
    ui.levelUINumber = banner;
    Hide(banner);
    // Shown together with the banner after a boss, so it sits below the ship.
    GameObject* notice = Panel(canvas, "Checkpoint", {kCentre, {0, -150}, {1000, 130}});
    AddText(notice, "CHECKPOINT!", 100, kGold);
    ui.checkpoint = notice;
    Hide(notice);
}

void BuildQualityNotice(GameObject* canvas, GameplayHud& hud) {
    // Above the super power bar, clear of the ship and of the labels along the top.
    hud.qualityNotice = Label(canvas, "QualityNotice", "", 44, kWhite, {kBottom, {0, 250}, {800, 64}});
    Hide(hud.qualityNotice->gameObject);
}

void BuildBossPanel(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* panel = Panel(canvas, "BossPanel", {kTop, {0, -165}, {960, 140}});
    ui.bossNameUI = Label(panel, "BossName", "", 40, kRed, {kTop, {0, -22}, {960, 48}});
    ui.bossHPBar = Bar(panel, "BossHP", sprites::kBossBarFrame, 10, kRed, 1, {kBottom, {0, 10}, {900, 56}, {0.5f, 0}});
    ui.bossUI = panel;
    Hide(panel);
}

void BuildLives(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    // The ship's picture, then its lives, then the pause control at the corner.
    ui.playerIcon = Picture(canvas, "ShipIcon", sprites::kShipBody[0], {kTopRight, {-300, -98}, {100, 100}, {1, 0.5f}});
    hud.hpUI = Label(canvas, "Lives", "3x", 54, kWhite, {kTopRight, {-290, -98}, {120, 72}, {0, 0.5f}},
                     TextAlign::Left);
    hud.pauseButton = IconOnlyButton(canvas, "Pause", sprites::kButtonCyan, sprites::kIconPause,
                                     {kTopRight, {-40, -40}, {116, 116}, {1, 1}});
}

void BuildSuperPower(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* group = Panel(canvas, "SuperPower", {kBottom, {0, 70}, {900, 150}, {0.5f, 0}});
    ui.skillBar = Bar(group, "SkillBar", sprites::kSkillBarFrame, 9, kMagenta, 0,
                      {{0.5f, 0}, {-70, 20}, {700, 52}, {0.5f, 0}});
    hud.superPowerButton = IconOnlyButton(group, "SuperPowerButton", sprites::kButtonMagenta, sprites::kIconSuperPower,
                                          {{0.5f, 0}, {380, 0}, {130, 130}, {0.5f, 0}});
    GameObject* prompt = Panel(group, "Ready", {{0.5f, 0}, {-70, 96}, {700, 56}, {0.5f, 0}});
    AddText(prompt, "SUPER POWER READY!", 40, kMagenta);
    hud.pressSpace = prompt;
    Hide(prompt);
    hud.superPower = group;
    Hide(group);
}

Joystick* BuildStick(GameObject* canvas, const std::string& name, Vector2 anchor, Vector2 position, Vector2 pivot,
                     Joystick::GamepadStick pad, CanvasGroup*& group) {
    GameObject* panel = Panel(canvas, name, {anchor, position, {380, 380}, pivot});
    group = panel->AddComponent<CanvasGroup>();
    GameObject* pad_ = Fill(panel, "Stick");
    auto* stick = pad_->AddComponent<Joystick>();
    stick->baseSprite = Art(sprites::kJoystickBase);
    stick->knobSprite = Art(sprites::kJoystickKnob);
    stick->handleRange = 1;
    stick->gamepadStick = pad;
    return stick;
}

void BuildJoysticks(GameObject* canvas, GameplayHud& hud) {
    const ShipSticks sticks = BuildShipSticks(canvas);
    hud.joystickMove = sticks.move;
    hud.joystickMoveGroup = sticks.moveGroup;
    hud.joystickRotate = sticks.aim;
    hud.joystickRotateGroup = sticks.aimGroup;
}

// ---------------------------------------------------------------- panels

void BuildPausePanel(GameObject* canvas, GameplayHud& hud) {
    GameObject* root = Fill(canvas, "PausePanel");
    Shade(root, kHudShade);
    GameObject* panel = Panel(root, "Panel", {kCentre, {0, 0}, {720, 560}});
    AddPicture(panel, sprites::kPanel, kWhite, true);
    Label(panel, "Title", "PAUSED", 84, kCyan, {kTop, {0, -90}, {700, 110}});
    hud.resumeButton = PanelButton(panel, "Resume", sprites::kButtonCyan, "RESUME", {0, -10}, {440, 116});
    hud.quitButton = PanelButton(panel, "Quit", sprites::kButtonMagenta, "QUIT TO MENU", {0, -160}, {440, 116});
    // Keys and pads work the panel like the menus; Escape or B resumes.
    auto* scope = root->AddComponent<FocusScope>();
    scope->layer = 1;
    scope->firstFocus = hud.resumeButton;
    scope->onBack = [resume = Ref<Button>(hud.resumeButton)] {
        if (Button* b = resume.get()) b->Click();
    };
    hud.ui->pauseRoot = root;
    Hide(root);
}

void BonusRow(GameObject* panel, const std::string& name, const std::string& caption, float y, Ref<Text>& value,
              Color color) {
    Label(panel, name + "Caption", caption, 42, kWhite, {kCentre, {-150, y}, {420, 60}}, TextAlign::Left);
    value = Label(panel, name, "0", 42, color, {kCentre, {210, y}, {300, 60}}, TextAlign::Right);
}

void BuildGameOverPanel(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* root = Fill(canvas, "GameOver");
    Shade(root, kHudShade);
    GameObject* panel = Panel(root, "Panel", {kCentre, {0, 0}, {1040, 880}});
    AddPicture(panel, sprites::kPanel, kWhite, true);
    Label(panel, "Title", "GAME OVER", 96, kRed, {kTop, {0, -90}, {1000, 120}});
    ui.hi_ScoreUI = Label(panel, "HiScore", "Hi-Score : 0", 50, kGold, {kCentre, {0, 250}, {960, 66}});
    ui.currentScoreUI = Label(panel, "Score", "Score : 0", 50, kWhite, {kCentre, {0, 180}, {960, 66}});
    BonusRow(panel, "ScoreBonus", "Score bonus", 90, ui.scoreBonus, kCyan);
    BonusRow(panel, "KillBonus", "Kill bonus", 30, ui.killBonus, kCyan);
    BonusRow(panel, "CoinBonus", "Coin bonus", -30, ui.coinBonus, kCyan);
    Picture(panel, "Rule", sprites::kPixel, {kCentre, {0, -75}, {720, 3}}, {0.45f, 1, 1, 0.5f})
        ->preserveAspect = false;
    Picture(panel, "TotalIcon", sprites::kIconCoin, {kCentre, {-300, -125}, {56, 56}});
    Label(panel, "TotalCaption", "Coins earned", 46, kGold, {kCentre, {-90, -125}, {360, 64}}, TextAlign::Left);
    ui.totalMoney = Label(panel, "Total", "0", 54, kGold, {kCentre, {210, -125}, {300, 64}}, TextAlign::Right);
    hud.restartButton = PanelButton(panel, "Restart", sprites::kButtonGreen, "RESTART", {-320, -290}, {300, 120});
    hud.menuButton = PanelButton(panel, "Menu", sprites::kButtonCyan, "MENU", {0, -290}, {300, 120});
    hud.doubleScoreButton = PanelButton(panel, "DoubleScore", sprites::kButtonGold, "2x SCORE", {320, -290},
                                        {300, 120});
    ui.playWithAdsButton = hud.doubleScoreButton->gameObject;
    // Keys and pads choose among the three as on the pause panel; the panel has no way back (no pause).
    auto* scope = root->AddComponent<FocusScope>();
    scope->layer = 1;
    scope->firstFocus = hud.restartButton;
    hud.deadScreen = root;
    Hide(root);
}

void BuildAdOverlay(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* root = Fill(canvas, "AdOverlay");
    Shade(root, kHudShade);
    GameObject* waiting = Panel(root, "Loading", {kCentre, {0, 0}, {1000, 420}});
    AddPicture(waiting, sprites::kPanel, kWhite, true);
    Label(waiting, "Message", "Loading advertisement...", 56, kWhite, {kTop, {0, -110}, {920, 100}});
    // A way out for a network that never answers.
    hud.cancelAdButton = PanelButton(waiting, "Cancel", sprites::kButtonMagenta, "CANCEL", {0, -90}, {400, 110});
    GameObject* failed = Panel(root, "Failed", {kCentre, {0, 0}, {1000, 460}});
    AddPicture(failed, sprites::kPanel, kWhite, true);
    Label(failed, "Message", "The advertisement could not be loaded.", 38, kWhite, {kTop, {0, -110}, {920, 120}});
    hud.retryAdButton = PanelButton(failed, "Retry", sprites::kButtonGold, "RETRY", {-170, -100}, {280, 110});
    hud.closeAdButton = PanelButton(failed, "Close", sprites::kButtonCyan, "CLOSE", {170, -100}, {280, 110});
    Hide(failed);
    // Above the game-over panel it covers: keys and pads reach RETRY, CLOSE or CANCEL; Escape or B leaves.
    auto* scope = root->AddComponent<FocusScope>();
    scope->layer = 2;
    scope->firstFocus = hud.retryAdButton;
    scope->onBack = [cancel = Ref<Button>(hud.cancelAdButton), close = Ref<Button>(hud.closeAdButton)] {
        for (Button* b : {cancel.get(), close.get()})
            if (b && b->gameObject->activeInHierarchy()) b->Click();
    };
    ui.loadingAdRoot = root;
    ui.loadingAd = waiting;
    ui.failToLoad = failed;
    Hide(root);
}

}  // namespace

ShipSticks BuildShipSticks(GameObject* canvas) {
    ShipSticks s;
    // Both sticks in one group that shows them for fingers only.
    GameObject* sticks = Fill(canvas, "TouchSticks");
    auto* shown = sticks->AddComponent<TouchSticks>();
    shown->group = sticks->AddComponent<CanvasGroup>();
    s.move = BuildStick(sticks, "MoveStick", kBottomLeft, {60, 60}, {0, 0}, Joystick::GamepadStick::Left, s.moveGroup);
    s.aim = BuildStick(sticks, "AimStick", kBottomRight, {-60, 60}, {1, 0}, Joystick::GamepadStick::Right, s.aimGroup);
    shown->sticks = {s.move, s.aim};
    return s;
}

GameplayHud BuildGameplayHud(Engine& engine) {
    GameplayHud hud;
    hud.canvas = engine.CreateGameObject("HUD");
    hud.canvas->AddComponent<Canvas>();
    hud.ui = hud.canvas->AddComponent<UIManager>();
    // Later siblings draw on top: the run's labels first, then the sticks, then the panels and overlay.
    BuildScoreBlock(hud.canvas, hud);
    BuildBoosts(hud.canvas, hud);
    BuildStageBlock(hud.canvas, hud);
    BuildQualityNotice(hud.canvas, hud);
    BuildBossPanel(hud.canvas, hud);
    BuildLives(hud.canvas, hud);
    BuildSuperPower(hud.canvas, hud);
    BuildJoysticks(hud.canvas, hud);
    BuildPausePanel(hud.canvas, hud);
    BuildGameOverPanel(hud.canvas, hud);
    BuildAdOverlay(hud.canvas, hud);
    return hud;
}

}  // namespace af
