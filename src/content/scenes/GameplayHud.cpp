#include "content/scenes/GameplayHud.h"

#include <string>
#include <string_view>

#include "content/art/SpriteNames.h"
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

// The HUD's palette: neon on a dark field.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCyan{0.45f, 1, 1, 1};
constexpr Color kGold{1, 0.84f, 0.3f, 1};
constexpr Color kMagenta{1, 0.45f, 0.9f, 1};
constexpr Color kRed{1, 0.3f, 0.35f, 1};
constexpr Color kDim{0, 0, 0.03f, 0.65f};
constexpr Color kStageBanner{0.45f, 1, 1, 0.5f};

// The score label's place: its top edge, its height, and the largest size its pulse reaches (the
// score booster's 2; a kill's pulse is 1.2 to 1.8).
constexpr float kScoreTop = -24, kScoreHeight = 72, kMaxScorePulse = 2;
// The coin line sits below the room the largest pulse takes; the multiplier and the boosts follow it.
constexpr float kCoinLineY = kScoreTop - kScoreHeight * kMaxScorePulse - 34;

// Anchors of the canvas's corners and edges.
constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0},
    kBottomLeft{0, 0}, kBottomRight{1, 0};

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                 Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* o = parent->engine().CreateGameObject(name, parent);
    o->AddComponent<RectTransform>()->SetAnchored(anchor, position, size, pivot);
    return o;
}

GameObject* FullScreen(GameObject* parent, const std::string& name) {
    GameObject* o = parent->engine().CreateGameObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretch();
    return o;
}

Text* AddLabel(GameObject* o, const std::string& text, float fontSize, Color color,
               TextAlign align = TextAlign::Center) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f},
            TextAlign align = TextAlign::Center) {
    return AddLabel(Node(parent, name, anchor, position, size, pivot), text, fontSize, color, align);
}

// Decorative pictures let pointers through; only controls and overlays catch them.
Image* AddPicture(GameObject* o, std::string_view sprite, Color color = kWhite, bool catchesPointers = false) {
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite.empty() ? nullptr : Art(sprite);
    image->color = color;
    image->raycastTarget = catchesPointers;
    if (image->sprite && image->sprite->border > 0) image->type = Image::Type::Sliced;
    return image;
}

Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, Vector2 anchor,
               Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}, Color color = kWhite) {
    Image* image = AddPicture(Node(parent, name, anchor, position, size, pivot), sprite, color);
    image->preserveAspect = image->type != Image::Type::Sliced;
    return image;
}

// A full-screen shade that also keeps presses from reaching what lies under an open panel.
void Shade(GameObject* parent) { AddPicture(FullScreen(parent, "Shade"), "", kDim, true); }

Button* MakeButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   Vector2 position, Vector2 size, Vector2 anchor = kCentre) {
    GameObject* o = Node(parent, name, anchor, position, size);
    AddPicture(o, frame, kWhite, true);
    Button* button = o->AddComponent<Button>();
    if (!caption.empty()) Label(o, "Text", caption, size.y * 0.4f, kWhite, kCentre, {0, 0}, size);
    return button;
}

Button* IconButton(GameObject* parent, const std::string& name, std::string_view frame, std::string_view icon,
                   Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    GameObject* o = Node(parent, name, anchor, position, size, pivot);
    AddPicture(o, frame, kWhite, true);
    Button* button = o->AddComponent<Button>();
    Picture(o, "Icon", icon, kCentre, {0, 0}, size * 0.6f);
    return button;
}

void Hide(GameObject* o) { o->SetActive(false); }

// ---------------------------------------------------------------- run labels

void BuildScoreBlock(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    // The score pulses up to twice its size: it grows from its top-left corner, down and to the
    // right, into room kept free for it above the coin line.
    ui.scoreUI = Label(canvas, "Score", "Score : 0", 54, kWhite, kTopLeft, {40, kScoreTop}, {720, kScoreHeight},
                       {0, 1}, TextAlign::Left);
    Picture(canvas, "CoinIcon", sprites::kIconCoin, kTopLeft, {40, kCoinLineY}, {52, 52}, {0, 0.5f});
    ui.in_Game_MoneyUI = Label(canvas, "Coins", "Coin : 0", 42, kGold, kTopLeft, {104, kCoinLineY}, {600, 56},
                               {0, 0.5f}, TextAlign::Left);
    ui.scoreMultiplerUI = Label(canvas, "ScoreMultiplier", "x1", 40, kMagenta, kTopLeft, {40, kCoinLineY - 60}, {120, 56},
                                {0, 0.5f}, TextAlign::Left);
    GameObject* badge = Node(canvas, "DoubleScore", kTopLeft, {150, kCoinLineY - 60}, {300, 56}, {0, 0.5f});
    AddPicture(badge, sprites::kButtonGold, kWhite);
    Label(badge, "Text", "DOUBLE SCORE", 30, kWhite, kCentre, {0, 0}, {300, 56});
    ui.scoreAdsMultiplierGO = badge;
    Hide(badge);
}

void BuildBoosts(GameObject* canvas, GameplayHud& hud) {
    hud.boostUI = Node(canvas, "Boosts", kTopLeft, {40, kCoinLineY - 134}, {380, 84}, {0, 0.5f});
    // The boosts are addressed by child index, and any of them may run alone: the shown ones are packed
    // from the left, so one running boost never sits after an empty slot.
    hud.boostUI->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    const std::string_view icons[4] = {sprites::kBoostDamage, sprites::kBoostSpeed, sprites::kBoostFireRate,
                                       sprites::kBoostScore};
    const char* names[4] = {"Damage", "Speed", "FireRate", "Score"};
    for (int i = 0; i < 4; ++i) {
        Image* icon = Picture(hud.boostUI, names[i], icons[i], {0, 0.5f}, {42.f + 94.f * float(i), 0}, {84, 84});
        Hide(icon->gameObject);
    }
}

void BuildStageBlock(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    ui.levelUIText = Label(canvas, "Stage", "Stage : 1", 58, kCyan, kTop, {0, -60}, {700, 76});
    // High above the ship (the view's centre), under the boss panel that arrives with the same raise,
    // and see-through: the enemies coming from ahead stay in sight behind it.
    GameObject* banner = Node(canvas, "StageNumber", kTop, {0, -300}, {600, 150});
    AddLabel(banner, "1", 130, kStageBanner);
    ui.levelUINumber = banner;
    Hide(banner);
    // Shown together with the banner after a boss, so it sits below the ship.
    GameObject* notice = Node(canvas, "Checkpoint", kCentre, {0, -150}, {1000, 130});
    AddLabel(notice, "CHECKPOINT!", 100, kGold);
    ui.checkpoint = notice;
    Hide(notice);
}

void BuildQualityNotice(GameObject* canvas, GameplayHud& hud) {
    // Above the super power bar, clear of the ship and of the labels along the top.
    hud.qualityNotice = Label(canvas, "QualityNotice", "", 44, kWhite, kBottom, {0, 250}, {800, 64});
    Hide(hud.qualityNotice->gameObject);
}

void BuildBossPanel(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* panel = Node(canvas, "BossPanel", kTop, {0, -165}, {960, 140});
    ui.bossNameUI = Label(panel, "BossName", "", 40, kRed, kTop, {0, -22}, {960, 48});
    GameObject* frame = Node(panel, "BossHP", kBottom, {0, 10}, {900, 56}, {0.5f, 0});
    AddPicture(frame, sprites::kBossBarFrame);
    GameObject* fill = FullScreen(frame, "Fill");
    fill->GetComponent<RectTransform>()->SetStretch(10, 10, 10, 10);
    Image* bar = AddPicture(fill, sprites::kBarFill, kRed);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 1;
    ui.bossHPBar = bar;
    ui.bossUI = panel;
    Hide(panel);
}

void BuildLives(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    // The ship's picture, then its lives, then the pause control at the corner.
    ui.playerIcon = Picture(canvas, "ShipIcon", sprites::kShipBody[0], kTopRight, {-300, -98}, {100, 100}, {1, 0.5f});
    hud.hpUI = Label(canvas, "Lives", "3x", 54, kWhite, kTopRight, {-290, -98}, {120, 72}, {0, 0.5f},
                     TextAlign::Left);
    hud.pauseButton = IconButton(canvas, "Pause", sprites::kButtonCyan, sprites::kIconPause, kTopRight, {-40, -40},
                                 {116, 116}, {1, 1});
}

void BuildSuperPower(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* group = Node(canvas, "SuperPower", kBottom, {0, 70}, {900, 150}, {0.5f, 0});
    GameObject* frame = Node(group, "SkillBar", {0.5f, 0}, {-70, 20}, {700, 52}, {0.5f, 0});
    AddPicture(frame, sprites::kSkillBarFrame);
    GameObject* fill = FullScreen(frame, "Fill");
    fill->GetComponent<RectTransform>()->SetStretch(9, 9, 9, 9);
    Image* bar = AddPicture(fill, sprites::kBarFill, kMagenta);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    ui.skillBar = bar;
    hud.superPowerButton = IconButton(group, "SuperPowerButton", sprites::kButtonMagenta, sprites::kIconSuperPower,
                                      {0.5f, 0}, {380, 0}, {130, 130}, {0.5f, 0});
    GameObject* prompt = Node(group, "Ready", {0.5f, 0}, {-70, 96}, {700, 56}, {0.5f, 0});
    AddLabel(prompt, "SUPER POWER READY!", 40, kMagenta);
    hud.pressSpace = prompt;
    Hide(prompt);
    hud.superPower = group;
    Hide(group);
}

Joystick* BuildStick(GameObject* canvas, const std::string& name, Vector2 anchor, Vector2 position, Vector2 pivot,
                     Joystick::GamepadStick pad, CanvasGroup*& group) {
    GameObject* panel = Node(canvas, name, anchor, position, {380, 380}, pivot);
    group = panel->AddComponent<CanvasGroup>();
    GameObject* pad_ = FullScreen(panel, "Stick");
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
    GameObject* root = FullScreen(canvas, "PausePanel");
    Shade(root);
    GameObject* panel = Node(root, "Panel", kCentre, {0, 0}, {720, 560});
    AddPicture(panel, sprites::kPanel, kWhite, true);
    Label(panel, "Title", "PAUSED", 84, kCyan, kTop, {0, -90}, {700, 110});
    hud.resumeButton = MakeButton(panel, "Resume", sprites::kButtonCyan, "RESUME", {0, -10}, {440, 116});
    hud.quitButton = MakeButton(panel, "Quit", sprites::kButtonMagenta, "QUIT TO MENU", {0, -160}, {440, 116});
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
    Label(panel, name + "Caption", caption, 42, kWhite, kCentre, {-150, y}, {420, 60}, {0.5f, 0.5f},
          TextAlign::Left);
    value = Label(panel, name, "0", 42, color, kCentre, {210, y}, {300, 60}, {0.5f, 0.5f}, TextAlign::Right);
}

void BuildGameOverPanel(GameObject* canvas, GameplayHud& hud) {
    UIManager& ui = *hud.ui;
    GameObject* root = FullScreen(canvas, "GameOver");
    Shade(root);
    GameObject* panel = Node(root, "Panel", kCentre, {0, 0}, {1040, 880});
    AddPicture(panel, sprites::kPanel, kWhite, true);
    Label(panel, "Title", "GAME OVER", 96, kRed, kTop, {0, -90}, {1000, 120});
    ui.hi_ScoreUI = Label(panel, "HiScore", "Hi-Score : 0", 50, kGold, kCentre, {0, 250}, {960, 66});
    ui.currentScoreUI = Label(panel, "Score", "Score : 0", 50, kWhite, kCentre, {0, 180}, {960, 66});
    BonusRow(panel, "ScoreBonus", "Score bonus", 90, ui.scoreBonus, kCyan);
    BonusRow(panel, "KillBonus", "Kill bonus", 30, ui.killBonus, kCyan);
    BonusRow(panel, "CoinBonus", "Coin bonus", -30, ui.coinBonus, kCyan);
    Picture(panel, "Rule", sprites::kPixel, kCentre, {0, -75}, {720, 3}, {0.5f, 0.5f}, {0.45f, 1, 1, 0.5f})
        ->preserveAspect = false;
    Picture(panel, "TotalIcon", sprites::kIconCoin, kCentre, {-300, -125}, {56, 56});
    Label(panel, "TotalCaption", "Coins earned", 46, kGold, kCentre, {-90, -125}, {360, 64}, {0.5f, 0.5f},
          TextAlign::Left);
    ui.totalMoney = Label(panel, "Total", "0", 54, kGold, kCentre, {210, -125}, {300, 64}, {0.5f, 0.5f},
                          TextAlign::Right);
    hud.restartButton = MakeButton(panel, "Restart", sprites::kButtonGreen, "RESTART", {-320, -290}, {300, 120});
    hud.menuButton = MakeButton(panel, "Menu", sprites::kButtonCyan, "MENU", {0, -290}, {300, 120});
    hud.doubleScoreButton = MakeButton(panel, "DoubleScore", sprites::kButtonGold, "2x SCORE", {320, -290},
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
    GameObject* root = FullScreen(canvas, "AdOverlay");
    Shade(root);
    GameObject* waiting = Node(root, "Loading", kCentre, {0, 0}, {1000, 420});
    AddPicture(waiting, sprites::kPanel, kWhite, true);
    Label(waiting, "Message", "Loading advertisement...", 56, kWhite, kTop, {0, -110}, {920, 100});
    // A way out for a network that never answers.
    hud.cancelAdButton = MakeButton(waiting, "Cancel", sprites::kButtonMagenta, "CANCEL", {0, -90}, {400, 110});
    GameObject* failed = Node(root, "Failed", kCentre, {0, 0}, {1000, 460});
    AddPicture(failed, sprites::kPanel, kWhite, true);
    Label(failed, "Message", "The advertisement could not be loaded.", 38, kWhite, kTop, {0, -110}, {920, 120});
    hud.retryAdButton = MakeButton(failed, "Retry", sprites::kButtonGold, "RETRY", {-170, -100}, {280, 110});
    hud.closeAdButton = MakeButton(failed, "Close", sprites::kButtonCyan, "CLOSE", {170, -100}, {280, 110});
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
    GameObject* sticks = FullScreen(canvas, "TouchSticks");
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
