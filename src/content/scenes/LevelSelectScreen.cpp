// The level select screen: the galaxy map (cloned in by the menu on its first frame, beneath the rest),
// the way back, the new-map caption and the level selection dialog.
#include "content/art/SpriteNames.h"
#include "content/scenes/MenuScreens.h"
#include "content/ui/Pulse.h"
#include "content/ui/WidgetKit.h"
#include "platform/ui/FocusScope.h"

namespace af {

namespace {

using namespace ui;

// Builds the dialog in its closed state and hands the menu its root, its level number label and
// its advertisement button; all three pointers are set before the function returns.
void BuildDialog(const MenuBuild& b, GameObject* screen) {
    GameObject* root = Fill(screen, "LevelSelectionModal");
    Shade(root);
    auto* scope = root->AddComponent<FocusScope>();
    scope->layer = 1;
    // Leaving by key or pad runs the same call as the close button, so both ways out stay in step.
    scope->onBack = b.Call([](MainCanvasScript& m) { m.HideLevelSelectionModal(); });
    GameObject* panel = Panel(root, "Panel", Centred({0, 0}, {900, 620}));
    AddPicture(panel, sprites::kPanel, palette::kWhite, true);
    b.menu->selectedLevelNumberText =
        Label(panel, "LevelNumber", "Level 1", 84, palette::kCyan, {anchor::kTop, {0, -100}, {800, 110}});
    Label(panel, "Hint", "Start a run at this stage", 32, palette::kPale, {anchor::kTop, {0, -175}, {800, 50}});
    Button* play = IconButton(panel, "PlayLevelButton", sprites::kButtonGreen, sprites::kIconPlay,
                              Centred({0, -40}, {600, 130}), b.Call([](MainCanvasScript& m) { m.PlayLevel(); }), "PLAY");
    scope->firstFocus = play;
    // Offsets run from the panel's centre, 310 units from its top and bottom edges: PLAY spans 25
    // to -105 and this button -135 to -245, leaving a gap of 30.
    b.menu->playSelectedLevelWithAdsButton =
        IconButton(panel, "PlayWithAdsButton", sprites::kButtonGold, sprites::kIconVideo,
                   Centred({0, -190}, {600, 110}), b.Call([](MainCanvasScript& m) { m.PlayLevelWithAds(); }),
                   "2x SCORE  (WATCH AD)");
    // The pivot {1, 1} pins the button's own top-right corner 24 units inside the panel's corner.
    IconButton(panel, "CloseButton", sprites::kButtonMagenta, sprites::kIconClose,
               {anchor::kTopRight, {-24, -24}, {96, 96}, {1, 1}},
               b.Call([](MainCanvasScript& m) { m.HideLevelSelectionModal(); }));
    b.menu->levelSelectionModal = root;
    root->SetActive(false);
}

}  // namespace

GameObject* BuildLevelSelectScreen(const MenuBuild& b) {
    GameObject* screen = ScreenRoot(b, "LevelSelectMenu");
    IconButton(screen, "BackButton", sprites::kButtonCyan, sprites::kIconBack,
               {anchor::kTopLeft, {40, -40}, {120, 120}, {0, 1}}, b.Call([](MainCanvasScript& m) { m.BackToMenu(); }));
    Text* caption = Label(screen, "NewMapCaption", "NEW GALAXY UNLOCKED!", 96, palette::kGold,
                          Centred({0, 0}, {1500, 140}));
    caption->gameObject->AddComponent<Pulse>();
    b.menu->unlockNewMapTextAnim = caption->gameObject;
    // Starts hidden; the menu keeps the object itself, so it can be activated later.
    caption->gameObject->SetActive(false);
    // Built last because later siblings draw on top: the dialog's shade must cover the back button
    // and the caption.
    BuildDialog(b, screen);
    return screen;
}

}  // namespace af
