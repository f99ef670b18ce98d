/*
 * Builds the shop's widget tree and wires it to the two components that run it, ShopManager and
 * ShopTabViewController. BuildShopScreen lays out the header, makes three tabs, then gives the
 * manager each tab's content row and scroll bar along with a Prefab whose build function fills in
 * one panel. The panel functions create the widgets and store them in the panel's script, which is
 * how the script reaches its texts and buttons. Tab presses go to the controller, whose onTabShown
 * callback recolours the buttons through MarkTab. BuildShopScene puts the same screen under a
 * canvas of its own, with a camera and backdrop.
 */
#include "content/scenes/ShopScreen.h"

#include <string>

#include "content/art/SpriteNames.h"
#include "content/scenes/PersistentObjects.h"
#include "content/scenes/StarfieldBackdrop.h"
#include "content/ui/WidgetKit.h"
#include "menu/shop/AbilityPanelScript.h"
#include "menu/shop/ShopManager.h"
#include "menu/shop/ShopTabViewController.h"
#include "menu/shop/SkinPanelPreview.h"
#include "menu/shop/SkinPanelScript.h"
#include "menu/shop/UpgradePanelScript.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace af {

namespace {

using namespace ui;
using namespace ui::anchor;
using namespace ui::palette;

// Darker than the menus' shade: the panels' rows read against it.
constexpr Color kShopShade{0.01f, 0.01f, 0.05f, 0.86f};
constexpr Color kTrack{0.1f, 0.12f, 0.22f, 0.9f};

constexpr Vector2 kPanelSize{400, 660};
constexpr float kPanelGap = 40;
constexpr Vector2 kBuyButtonSize{320, 100};
constexpr Vector2 kBuyButtonAt{0, 80};  // from the panel's bottom edge
// Indexed like the tabs, switches and tabButtons arrays in BuildShopScreen, so a change of order
// here has to be made in all of them.
const char* const kTabNames[3] = {"UPGRADES", "ABILITIES", "SKINS"};

// Adds the RectTransform that the panel's other widgets are placed against, so each template calls
// it first. The pivot at x 0 makes the panel extend rightwards from its position. It returns the
// same root it was given.
GameObject* PanelFrame(GameObject& root) {
    root.AddComponent<RectTransform>()->SetAnchored(kLeft, {0, 0}, kPanelSize, {0, 0.5f});
    // The frame catches pointers so a drag anywhere on a panel scrolls the row.
    AddPicture(&root, sprites::kPanel, Color::white(), true);
    return &root;
}

// A buy button with the coin before its caption; returns the caption label.
Text* PriceButton(GameObject* panel, Button*& button) {
    // Set before anything else, because the coin and the price label are made as children of this
    // button.
    button = FramedButton(panel, "BuyButton", sprites::kButtonGold, {kBottom, kBuyButtonAt, kBuyButtonSize});
    Picture(button->gameObject, "Coin", sprites::kIconCoin, {kLeft, {50, 0}, {52, 52}});
    return Label(button->gameObject, "Price", "0", 40, kGold, {kCentre, {24, 0}, {220, 80}});
}

// ---------------------------------------------------------------- panel templates

void BuildUpgradePanel(GameObject& root) {
    GameObject* panel = PanelFrame(root);
    auto* p = panel->AddComponent<UpgradePanelScript>();
    p->name = Label(panel, "Name", "", 36, Color::white(), {kTop, {0, -56}, {370, 60}});
    p->icon = Picture(panel, "Icon", "", {kTop, {0, -175}, {150, 150}});
    p->currentLevel = Label(panel, "Level", "", 34, kCyan, {kTop, {0, -290}, {370, 50}});
    p->currentLevelValue = Label(panel, "Now", "", 32, Color::white(), {kTop, {0, -355}, {370, 46}});
    p->nextLevelValue = Label(panel, "Next", "", 32, kGreen, {kTop, {0, -405}, {370, 46}});
    // PriceButton fills this in through its reference parameter, while its return value is the
    // price label.
    Button* buy = nullptr;
    p->itemPrice = PriceButton(panel, buy);
    p->buyButton = buy;
    // The lock lies over everything, buy button included, and takes the presses meant for it.
    GameObject* lock = Fill(panel, "Locked", 6, 6, 6, 6);
    // The final true makes the shade a pointer target. The lock has to stay the last child made
    // here, or widgets added later would lie above it.
    AddPicture(lock, "", kShopShade, true);
    Picture(lock, "LockIcon", sprites::kIconLock, {kCentre, {0, 60}, {140, 140}});
    p->unlockedAtLevelText = Label(lock, "Caption", "", 34, kPale, {kCentre, {0, -90}, {350, 130}});
    // The caption may run to several lines within its 350 by 130 box.
    p->unlockedAtLevelText->wrap = true;
    p->itemLockedUI = lock;
}

void BuildAbilityPanel(GameObject& root) {
    GameObject* panel = PanelFrame(root);
    auto* p = panel->AddComponent<AbilityPanelScript>();
    p->name = Label(panel, "Name", "", 34, Color::white(), {kTop, {0, -56}, {370, 60}});
    p->icon = Picture(panel, "Icon", "", {kTop, {0, -185}, {170, 170}});
    p->description = Label(panel, "Description", "", 28, kPale, {kTop, {0, -370}, {370, 150}});
    Button* buy = nullptr;
    p->buyButtonText = PriceButton(panel, buy);
    p->buyButton = buy;
    // Valid only after PriceButton has set buy. The script gets the object as well as the button,
    // so the whole button with its coin and price can be shown or hidden at once.
    p->buyButtonGO = buy->gameObject;
    // Takes exactly the buy button's place and size, so the two are alternatives for one spot. It
    // is a plain panel with no Button on it, although the script holds it as useButtonGO.
    GameObject* owned = Panel(panel, "Owned", {kBottom, kBuyButtonAt, kBuyButtonSize});
    AddPicture(owned, sprites::kButtonGreen);
    Picture(owned, "Check", sprites::kIconCheck, {kLeft, {50, 0}, {60, 60}});
    Label(owned, "Text", "OWNED", 40, kGreen, {kCentre, {24, 0}, {220, 80}});
    p->useButtonGO = owned;
}

void BuildSkinPanel(GameObject& root) {
    GameObject* panel = PanelFrame(root);
    auto* p = panel->AddComponent<SkinPanelScript>();
    p->name = Label(panel, "Name", "", 36, Color::white(), {kTop, {0, -56}, {370, 60}});
    GameObject* shipPicture = Panel(panel, "Preview", {kTop, {0, -250}, {300, 300}});
    auto* preview = shipPicture->AddComponent<SkinPanelPreview>();
    // Body, then turret parts 1 to 3, stacked: the pictures share one canvas and centre.
    // They start as the first skin's pictures: a skin still locked shows that shape in black.
    const char* parts[4] = {"Body", "Turret1", "Turret2", "Turret3"};
    // Matches parts index by index: the body first, then the three turret pictures of skin 0.
    const std::string_view pictures[4] = {sprites::kShipBody[0], sprites::kShipTurret[0][0], sprites::kShipTurret[0][1],
                                          sprites::kShipTurret[0][2]};
    for (int i = 0; i < 4; ++i) {
        const char* part = parts[i];
        // Fill without margins gives each part the full 300 by 300 preview, which is what keeps
        // body and turret aligned.
        Image* image = AddPicture(Fill(shipPicture, part), pictures[i]);
        image->preserveAspect = true;
        // The position in images identifies the part: 0 is the body, 1 to 3 are the turret parts.
        // Reordering the loop would put pictures on the wrong layer.
        preview->images.emplace_back(image);
    }
    p->skinPanelPreview = preview;
    Button* buy = FramedButton(panel, "BuyButton", sprites::kButtonDisabled, {kBottom, kBuyButtonAt, {320, 120}});
    p->buyButton = buy;
    p->buyButtonGO = buy->gameObject;
    p->buyButtonText = Label(buy->gameObject, "Text", "", 32, kPale, {kCentre, {0, 0}, {300, 110}});
    // Shares its position with the buy button, which is 20 units taller, so both showing at once
    // would overlap. Each one's object is passed to the script for that reason.
    Button* use = FramedButton(panel, "UseButton", sprites::kButtonCyan, {kBottom, kBuyButtonAt, kBuyButtonSize});
    p->useButton = use;
    p->useButtonGO = use->gameObject;
    p->useButtonText = Label(use->gameObject, "Text", "USE", 40, Color::white(), {kCentre, {0, 0}, {300, 90}});
}

// ---------------------------------------------------------------- screen

struct Tab {
    // The whole tab, viewport and scroll bar together; this is the object switched on and off when
    // tabs change.
    GameObject* container;
    // Parent of the panels, and the part that slides inside the viewport.
    GameObject* content;
    Scrollbar* bar;
    ScrollRect* view;
};

// Makes one tab: a clipped viewport holding a sideways row, with a scroll bar beneath. The row
// starts empty; ShopManager receives it as the parent for its panels.
Tab BuildTab(GameObject* screen, const std::string& name) {
    Tab t{};
    t.container = Fill(screen, name, 80, 50, 80, 250);
    // The bottom margin of 60 keeps the viewport clear of the scroll bar, which is 26 high and
    // placed 18 above the container's bottom edge.
    GameObject* viewport = Fill(t.container, "Viewport", 0, 60, 0, 0);
    // Clear, but a target: the wheel and drags over the gaps between panels reach the view too.
    AddPicture(viewport, "", {0, 0, 0, 0}, true);
    t.view = viewport->AddComponent<ScrollRect>();
    t.view->vertical = false;
    t.view->horizontal = true;
    t.view->wheelSensitivity = 0.25f;
    t.view->followFocus = true;
    // Clips panels that have scrolled past the viewport's edges, which would otherwise draw over
    // the rest of the screen.
    viewport->AddComponent<RectMask2D>();
    t.content = viewport->engine().CreateGameObject("Content", viewport);
    auto* rt = t.content->AddComponent<RectTransform>();
    // Both anchors sit at x 0, so the height follows the viewport while the width comes from
    // sizeDelta alone, starting at 0. With the pivot also at x 0, the row grows to the right and
    // its first panel stays at the left edge.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};
    rt->pivot = {0, 0.5f};
    rt->sizeDelta = {0, 0};
    auto* row = t.content->AddComponent<HorizontalLayoutGroup>();
    // With panels 400 wide, a gap of 40 starts the second at 440 and the third at 880.
    row->spacing = kPanelGap;
    t.view->content = rt;

    GameObject* track = Panel(t.container, "Scrollbar", {kBottom, {0, 18}, {1200, 26}});
    AddPicture(track, sprites::kPixel, kTrack, true);
    t.bar = track->AddComponent<Scrollbar>();
    t.bar->direction = Scrollbar::Direction::LeftToRight;
    Image* handle = Picture(track, "Handle", sprites::kBarFill, {kLeft, {0, 0}, {0, 0}}, kCyan);
    // The handle has to stretch to whatever length the bar needs, so its picture must not hold its
    // own proportions.
    handle->preserveAspect = false;
    t.bar->handleRect = handle->gameObject->GetComponent<RectTransform>();
    t.view->horizontalScrollbar = t.bar;
    return t;
}

// Gives the shown tab's button the gold frame and the others cyan. Null buttons are skipped, and
// an index outside 0 to 2 leaves all of them cyan.
void MarkTab(const std::array<Button*, 3>& buttons, int shown) {
    for (int i = 0; i < 3; ++i)
        if (Button* b = buttons[size_t(i)])
            if (Image* frame = b->GetComponent<Image>())
                frame->sprite = Art(i == shown ? sprites::kButtonGold : sprites::kButtonCyan);
}

}  // namespace

ShopScreen BuildShopScreen(Engine& engine, GameObject& shopScreen) {
    ShopScreen out;
    GameObject* screen = &shopScreen;
    // A caller may already have set up the rectangle, as BuildShopScene does; it is then left as
    // it is.
    if (!screen->GetComponent<RectTransform>()) screen->AddComponent<RectTransform>()->SetStretch();
    Shade(screen, kShopShade);
    Label(screen, "Title", "SHOP", 72, kCyan, {kTop, {0, -70}, {600, 90}});
    Picture(screen, "CoinIcon", sprites::kIconCoin, {kTopRight, {-390, -70}, {64, 64}});
    Text* coins = Label(screen, "Coins", "0", 52, kGold, {kTopRight, {-180, -70}, {340, 70}}, TextAlign::Left);

    // Braced initialisers run left to right, so the tabs are created in this order, which the
    // indices below rely on.
    Tab tabs[3] = {BuildTab(screen, "UpgradesTab"), BuildTab(screen, "AbilitiesTab"), BuildTab(screen, "SkinsTab")};
    auto* shop = screen->AddComponent<ShopManager>();
    shop->coinsOwnedText = coins;
    shop->upgradesParent = tabs[0].content;
    shop->upgradesScrollbar = tabs[0].bar;
    shop->upgradePanelTemplate = std::make_shared<Prefab>("UpgradePanel", BuildUpgradePanel);
    shop->abilitiesParent = tabs[1].content;
    shop->abilitiesScrollbar = tabs[1].bar;
    shop->abilityPanelTemplate = std::make_shared<Prefab>("AbilityPanel", BuildAbilityPanel);
    shop->skinsParent = tabs[2].content;
    shop->skinsScrollbar = tabs[2].bar;
    shop->skinPanelTemplate = std::make_shared<Prefab>("SkinPanel", BuildSkinPanel);

    auto* switcher = screen->AddComponent<ShopTabViewController>();
    switcher->upgradeMenuContainer = tabs[0].container;
    // The controller's "unlock" menu is the abilities tab.
    switcher->unlockMenuContainer = tabs[1].container;
    switcher->skinMenuContainer = tabs[2].container;
    void (ShopTabViewController::*switches[3])() = {&ShopTabViewController::switchToUpgradeMenu,
                                                    &ShopTabViewController::switchToUnlockMenu,
                                                    &ShopTabViewController::switchToSkinMenu};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x -440, 0 and 440; with buttons 400 wide that leaves 40 between
        // neighbours.
        Button* b = TextButton(screen, std::string("Tab") + kTabNames[i], sprites::kButtonCyan, kTabNames[i], 40,
                               {kTop, {float(i - 1) * 440, -180}, {400, 96}});
        // The listener holds a Ref and checks it on each press, so a press does nothing once the
        // controller is gone. The method pointer is copied because the switches array is local to
        // this function.
        b->AddListener([tab = Ref<ShopTabViewController>(switcher), fn = switches[i]] {
            if (ShopTabViewController* t = tab.get()) (t->*fn)();
        });
        out.tabButtons[size_t(i)] = b;
        out.views[size_t(i)] = tabs[i].view;
    }
    // Copies the button array, since out is a local. It must come after the loop: copied earlier,
    // the array would hold nulls and MarkTab would skip every button.
    switcher->onTabShown = [buttons = out.tabButtons](int shown) { MarkTab(buttons, shown); };
    // The shop opens on its upgrades.
    tabs[1].container->SetActive(false);
    tabs[2].container->SetActive(false);
    // The tabs were hidden directly and not through the controller, so the first button's gold
    // frame is set by hand.
    MarkTab(out.tabButtons, 0);
    out.shop = shop;
    out.tabs = switcher;
    (void)engine;
    return out;
}

void BuildShopScene(Engine& engine) {
    // Comes first because the shop takes its catalogue from the handoff record.
    EnsurePersistentObjects(engine);
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0, 0, -100};
    cam->AddComponent<Camera>()->orthographicSize = 12;
    auto* backdrop = engine.CreateGameObject("Backdrop")->AddComponent<StarfieldBackdrop>();
    backdrop->view.Reset(cam);
    // Three columns and two rows each side make 7 by 5 tiles, or 84 by 60 units at the default
    // tile size of 12. The grid moves in whole tiles, so the camera can be up to 6 off its centre,
    // which still leaves 36 units covered sideways and 24 up and down.
    backdrop->BuildGrid(Art(sprites::kBackdrop), 3, 2, {0.45f, 0.5f, 0.8f, 1}, -100);
    // Order -99 draws the clouds just above the stars at -100. No colour is passed, because the
    // backdrop gives the nebula the centre tile's tint on each update.
    backdrop->BuildNebula(Art(sprites::kNebula), -99);
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = engine.CreateGameObject("ShopScreen", canvas);
    screen->AddComponent<RectTransform>()->SetStretch();
    // In the menu the shop screen's scope is the menu's; alone, the screen gets its own.
    screen->AddComponent<FocusScope>();
    BuildShopScreen(engine, *screen);
}

}  // namespace af
