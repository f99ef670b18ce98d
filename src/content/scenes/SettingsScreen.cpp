// The settings screen: graphics quality, music and effects volume, full screen and the three outside
// links on the left; the tutorial on the right.
#include <cmath>
#include <string>

#include "content/art/SpriteNames.h"
#include "content/scenes/MenuScreens.h"
#include "content/ui/WidgetKit.h"
#include "menu/PlayerSettings.h"
#include "platform/ui/FocusScope.h"
#include "progress/SaveManager.h"

namespace af {

namespace {

using namespace ui;

// Keeps the screen's controls showing what is stored: the chosen quality, the two levels, the window
// mode and the tutorial page. Refreshed when the screen opens and after each press, not every frame
// (each read goes to the store).
class SettingsView : public Component {
public:
    Ref<MainCanvasScript> menu;
    Ref<Image> quality[3];
    Ref<Image> musicBar, effectsBar;
    Ref<Text> musicValue, effectsValue, fullScreenValue, pageCounter;

    void Start() override { Refresh(); }

    // Reads everything from the store again, so it can be called at any time and in any number.
    // Without a store the controls keep the look they were built with, and a control that is gone
    // is skipped while the others still update.
    void Refresh() {
        const SaveManager* save = SaveManager::GetInstance();
        if (!save) return;
        const int chosen = save->graphicsQuality();
        // The array index is the stored quality value, so exactly one button turns gold for 0 to
        // 2; any other value would leave all three cyan.
        for (int i = 0; i < 3; ++i)
            if (Image* q = quality[i].get()) q->sprite = Art(i == chosen ? sprites::kButtonGold : sprites::kButtonCyan);
        ShowLevel(musicBar, musicValue, save->musicVolume());
        ShowLevel(effectsBar, effectsValue, save->effectsVolume());
        // Only 1 counts as on. The toggle's handler makes the same test, so the word shown and
        // what the next press does stay in step.
        if (Text* t = fullScreenValue.get()) t->text = save->fullScreen() == 1 ? "ON" : "OFF";
        // The page index counts from 0: index 0 of 4 pages reads "1 / 4". The menu is checked too,
        // as both numbers come from it.
        if (Text* t = pageCounter.get(); t && menu)
            t->text = std::to_string(menu->currentTutorialPage + 1) + " / " + std::to_string(menu->pageGOs.size());
    }

private:
    // The bar takes the level as a fraction from 0 to 1, the text as the nearest whole percent:
    // 0.456 reads "46%".
    static void ShowLevel(const Ref<Image>& bar, const Ref<Text>& value, float level) {
        if (Image* b = bar.get()) b->fillAmount = level;
        if (Text* t = value.get()) t->text = std::to_string(int(std::lround(level * 100))) + "%";
    }
};

// A press that does its work and then shows the result.
std::function<void()> AndRefresh(std::function<void()> action, SettingsView* view) {
    // The button keeps this handler, so it holds the view by reference object rather than by raw
    // pointer. The view is looked up only after the action has run, which covers an action that
    // takes the view away, and the refresh then shows the new values rather than the old.
    Ref<SettingsView> ref(view);
    return [action, ref] {
        action();
        if (SettingsView* v = ref.get()) v->Refresh();
    };
}

constexpr float kStep = 0.1f;
// Rounds to whole tenths after each step, so repeated presses do not pile up float error and an
// odd stored level falls back on the grid: 0.42 up gives 0.52, then 5.2, then 5, then 0.5. The
// clamp comes last and holds the ends: 1 up stays 1, and 0 down stays 0.
float Stepped(float level, float by) { return std::clamp(std::round((level + by) * 10) / 10, 0.f, 1.f); }

// One line of the options panel, y units from its top (negative is down). The caption takes the
// left 300 of the 780 units, so controls are placed from the right edge inwards.
GameObject* Row(GameObject* panel, const char* name, const char* caption, float y) {
    GameObject* row = Panel(panel, name, {anchor::kTop, {0, y}, {780, 110}});
    Label(row, "Caption", caption, 36, palette::kPale, {anchor::kLeft, {0, 0}, {300, 60}, {0, 0.5f}},
          TextAlign::Left);
    return row;
}

// The index i does three jobs: it picks the name, it is the value handed to SetGraphicSetting, and
// it is the slot Refresh compares with the stored quality. All three must keep the same order.
void BuildQuality(const MenuBuild& b, GameObject* panel, SettingsView* view) {
    GameObject* row = Row(panel, "Graphics", "GRAPHICS", -90);
    for (int i = 0; i < 3; ++i) {
        const char* name = GraphicsQualityName(i);
        // Offsets run -340, -170 and 0 from the right edge; at 160 wide the buttons stand 10
        // apart, with the last one flush right.
        Button* q = TextButton(row, std::string("Quality") + name, sprites::kButtonCyan, name,
                               {anchor::kRight, {-170.f * float(2 - i), 0}, {160, 90}, {1, 0.5f}},
                               AndRefresh(b.Call([i](MainCanvasScript& m) {
                                   m.PlayButtonSound();
                                   m.SetGraphicSetting(i);
                               }),
                                          view));
        q->gameObject->GetComponentInChildren<Text>(true)->fontSize = 25;
        // This is the button's own picture, whose sprite Refresh swaps; the cyan given above only
        // lasts until then.
        view->quality[i] = q->GetComponent<Image>();
    }
}

// "-" and "+" either side of a bar that shows the level.
void BuildLevel(const MenuBuild& b, GameObject* panel, SettingsView* view, const char* name, const char* caption,
                float y, bool music) {
    GameObject* row = Row(panel, name, caption, y);
    // Takes the step and returns the handler for it, so both buttons share one body. Everything is
    // captured by value because the handlers run long after this function has returned. The level
    // is read at the press, not here, so each step starts from what is stored at that moment.
    auto change = [music](float by) {
        return [music, by](MainCanvasScript& m) {
            const SaveManager* save = SaveManager::GetInstance();
            // Without a store there is no level to step from, so the press does nothing, not even
            // its sound.
            if (!save) return;
            m.PlayButtonSound();
            if (music)
                m.SetMusicVolume(Stepped(save->musicVolume(), by));
            else
                m.SetEffectsVolume(Stepped(save->effectsVolume(), by));
        };
    };
    // Measured from the right edge, the row holds "-" at 490 to 400, the bar at 390 to 200, "+" at
    // 190 to 100 and the value at 90 to 0. Widening one means moving its neighbours, as the gaps
    // are only 10.
    TextButton(row, "Down", sprites::kButtonMagenta, "-", {anchor::kRight, {-400, 0}, {90, 90}, {1, 0.5f}},
               AndRefresh(b.Call(change(-kStep)), view));
    GameObject* frame = Panel(row, "Bar", {anchor::kRight, {-200, 0}, {190, 44}, {1, 0.5f}});
    AddPicture(frame, sprites::kSkillBarFrame);
    // No amount is set here: the fill and the "100%" below are placeholders until ShowLevel writes
    // the stored level.
    Image* bar = AddPicture(Fill(frame, "Fill", 9, 9, 9, 9), sprites::kBarFill, palette::kCyan);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    TextButton(row, "Up", sprites::kButtonMagenta, "+", {anchor::kRight, {-100, 0}, {90, 90}, {1, 0.5f}},
               AndRefresh(b.Call(change(kStep)), view));
    Text* value = Label(row, "Value", "100%", 28, palette::kWhite, {anchor::kRight, {0, 0}, {90, 50}, {1, 0.5f}},
                        TextAlign::Right);
    (music ? view->musicBar : view->effectsBar) = bar;
    (music ? view->musicValue : view->effectsValue) = value;
}

void BuildFullScreen(const MenuBuild& b, GameObject* panel, SettingsView* view) {
    GameObject* row = Row(panel, "FullScreen", "FULL SCREEN", -450);
    Button* toggle = TextButton(row, "Toggle", sprites::kButtonCyan, "OFF", {anchor::kRight, {-100, 0}, {240, 90}, {1, 0.5f}},
                                AndRefresh(b.Call([](MainCanvasScript& m) {
                                    const SaveManager* save = SaveManager::GetInstance();
                                    m.PlayButtonSound();
                                    // Asks for the opposite of the stored mode. With no store the
                                    // bracket is false, so the press asks for full screen.
                                    m.SetFullScreen(!(save && save->fullScreen() == 1));
                                }),
                                           view));
    // The button's own caption doubles as the value display, so Refresh rewrites it to "ON" or
    // "OFF".
    view->fullScreenValue = toggle->gameObject->GetComponentInChildren<Text>(true);
}

void BuildLinks(const MenuBuild& b, GameObject* panel) {
    // The empty caption leaves the whole row to the three buttons: 260 wide with centres 262
    // apart, they nearly fill its 780 units.
    GameObject* row = Row(panel, "Links", "", -600);
    struct Link {
        const char* name;
        const char* caption;
        std::string_view icon;
        void (MainCanvasScript::*open)();
    } links[] = {{"ChatButton", "COMMUNITY", sprites::kIconChat, &MainCanvasScript::GoToDiscord},
                 {"VideoButton", "TRAILER", sprites::kIconVideo, &MainCanvasScript::GoToYoutube},
                 {"FeedbackButton", "FEEDBACK", sprites::kIconFeedback, &MainCanvasScript::GoToFeedback}};
    for (int i = 0; i < 3; ++i) {
        // Copied out because the links array is gone once this function returns, while the handler
        // lives on with the button.
        auto open = links[i].open;
        Button* link = IconButton(row, links[i].name, sprites::kButtonGreen, links[i].icon,
                                  {anchor::kCentre, {-262.f + 262.f * float(i), 0}, {260, 84}},
                                  b.Call([open](MainCanvasScript& m) {
                                      m.PlayButtonSound();
                                      (m.*open)();
                                  }),
                                  links[i].caption);
        link->gameObject->GetComponentInChildren<Text>(true)->fontSize = 22;
    }
}

void BuildTutorial(const MenuBuild& b, GameObject* screen, SettingsView* view) {
    GameObject* frame = Panel(screen, "Tutorial", Centred({470, -70}, {860, 800}));
    AddPicture(frame, sprites::kPanel, {1, 1, 1, 0.92f});
    Label(frame, "Title", "HOW TO PLAY", 46, palette::kCyan, {anchor::kTop, {0, -60}, {800, 60}});
    GameObject* pages = Fill(frame, "Pages", 30, 130, 30, 100);
    BuildTutorialPages(b, pages);
    // Capturing b by reference is fine only because this helper is called within the function; the
    // handlers it returns keep their own copies of what they need.
    auto page = [&b, view](bool next) {
        return AndRefresh(b.Call([next](MainCanvasScript& m) {
                              m.PlayButtonSound();
                              m.ChangeTutorialPage(next);
                          }),
                          view);
    };
    IconButton(frame, "PreviousPage", sprites::kButtonCyan, sprites::kIconBack, {anchor::kBottom, {-250, 30}, {120, 90}, {0.5f, 0}},
               page(false));
    IconButton(frame, "NextPage", sprites::kButtonCyan, sprites::kIconPlay, {anchor::kBottom, {250, 30}, {120, 90}, {0.5f, 0}},
               page(true));
    // The text is a placeholder; Refresh puts in the real page and count, which is why both page
    // buttons go through AndRefresh.
    view->pageCounter = Label(frame, "Page", "1 / 1", 36, palette::kWhite, {anchor::kBottom, {0, 75}, {300, 60}});
}

}  // namespace

GameObject* BuildSettingsScreen(const MenuBuild& b) {
    GameObject* screen = ScreenRoot(b, "SettingsMenu");
    AddPicture(Fill(screen, "Backdrop"), "", {0.01f, 0.02f, 0.06f, 0.8f}, true);
    // Must exist before the builders below run, since they store their controls in it and hand it
    // to their press handlers.
    auto* view = screen->AddComponent<SettingsView>();
    view->menu = b.menu;
    Label(screen, "Title", "SETTINGS", 90, palette::kCyan, {anchor::kTop, {0, -90}, {900, 120}});
    Button* back = IconButton(screen, "BackButton", sprites::kButtonCyan, sprites::kIconBack,
                              {anchor::kTopLeft, {40, -40}, {120, 120}, {0, 1}},
                              b.Call([](MainCanvasScript& m) { m.BackToMenu(); }));
    screen->GetComponent<FocusScope>()->firstFocus = back;
    // Centred at -470 and 860 wide, this panel ends 40 left of the middle; the tutorial's frame
    // mirrors it at +470, leaving 80 between them.
    GameObject* panel = Panel(screen, "Options", Centred({-470, -70}, {860, 800}));
    AddPicture(panel, sprites::kPanel, {1, 1, 1, 0.92f});
    // Insets of 40 at either side leave 860 - 80 = 780, the width Row gives each line; change one
    // and the other has to follow.
    GameObject* rows = Fill(panel, "Rows", 40, 30, 40, 30);
    BuildQuality(b, rows, view);
    BuildLevel(b, rows, view, "Music", "MUSIC", -210, true);
    BuildLevel(b, rows, view, "Effects", "EFFECTS", -330, false);
    BuildFullScreen(b, rows, view);
    BuildLinks(b, rows);
    BuildTutorial(b, screen, view);
    return screen;
}

}  // namespace af
