// The main menu on the real scene: the screens' slides and their ends, the statistics, the settings, the
// tutorial, the outside links and the odd stored values the menu must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "menu/MenuFixture.h"
#include "menu/PlayerSettings.h"
#include "menu/shop/Skin.h"
#include "menu/shop/SkinPanelScript.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/math/NumberFormat.h"
#include "platform/render/QualitySettings.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "player/PlayerSkinSO.h"
#include "progress/ApplicationManager.h"
#include "run/Sound.h"

namespace af::test {
namespace {

// Exercises the menu canvas by calling its methods directly, or by scripted keys and pad buttons,
// and then stepping frames until the transition ends. Results are read from screen positions,
// active flags, label texts, the settings store, the recorded sounds and the engine's static
// settings. Stored values that the menu reads on opening are seeded before Open. Static state that
// a test changes and the fixture does not restore, such as the link opener and the development
// switch, is put back by that test.
class MainMenu : public MenuFixture {
protected:
    const std::string& ClipName(Sound s) { return SoundEffectTable()[size_t(Index(s))]->name; }
};

// Slides approach their end gradually, so arrival is judged to one decimal: -99.96 counts as -100,
// while -99.94 is still -99.9.
double Rounded(float v) { return RoundHalfEven(double(v), 1); }

// ---------------------------------------------------------------- slides

TEST_F(MainMenu, OpeningTheShopFromRestSlidesBothScreensLeftAndHidesTheMenuAtMinus100) {
    Open();
    EXPECT_GE(menu->lerpSpeed, 0.05f);  // every slide must get somewhere
    menu->OpenShopMenu();
    EXPECT_TRUE(Shown(menu->shopMenuGO));
    EXPECT_EQ(X(menu->shopMenuGO), 100);
    EXPECT_EQ(PlayedCount(ClipName(Sound::ButtonClick)), 1);
    float lastShopX = 100;
    while (menu->targetAction == TransitionAction::ShopMenu) {
        // Runs before each frame while the slide is on, so the menu may disappear only in the
        // frame that also ends the transition. A fatal check also gets out of the loop.
        ASSERT_TRUE(Shown(menu->mainMenuGO)) << "hidden before its x rounded to -100";
        Frame();
        EXPECT_LT(X(menu->shopMenuGO), lastShopX);
        lastShopX = X(menu->shopMenuGO);
        // The shop is always one screen to the right of the menu.
        EXPECT_NEAR(X(menu->shopMenuGO) - X(menu->mainMenuGO), 100, 1e-3);
    }
    EXPECT_EQ(menu->targetAction, TransitionAction::DoNothing);
    EXPECT_FALSE(Shown(menu->mainMenuGO));
    EXPECT_LE(Rounded(X(menu->mainMenuGO)), -100);
    // With the menu rounded to -100 and the gap fixed at 100, the shop can be at most about 0.05
    // from its place.
    EXPECT_NEAR(X(menu->shopMenuGO), 0, 0.05);
    Frames(5);  // it stays where it is
    EXPECT_NEAR(X(menu->shopMenuGO), lastShopX, 1e-6);
}

TEST_F(MainMenu, BackToMenuMidShopBringsTheMenuHomeFromWhereItWasAndHidesEveryOtherScreen) {
    Open();
    menu->OpenShopMenu();
    SettleTransition();
    // The menu stops near -100 rather than exactly on it, so the real position is kept for
    // comparison.
    const float hiddenAt = X(menu->mainMenuGO);
    menu->BackToMenu();
    EXPECT_TRUE(Shown(menu->mainMenuGO));
    EXPECT_EQ(X(menu->mainMenuGO), hiddenAt);  // not moved: it slides home from there
    Frame();
    EXPECT_GT(X(menu->mainMenuGO), hiddenAt);
    EXPECT_GT(X(menu->shopMenuGO), 0);  // and the shop heads back to 100
    SettleTransition();
    // Both axes are checked because the shop and settings move the menu along x and level select
    // moves it along y.
    EXPECT_EQ(Rounded(X(menu->mainMenuGO)), 0);
    EXPECT_EQ(Rounded(Y(menu->mainMenuGO)), 0);
    EXPECT_FALSE(Shown(menu->shopMenuGO));
    EXPECT_FALSE(Shown(menu->settingsMenuGO));
    EXPECT_FALSE(Shown(menu->levelSelectGO));

    // Mid-slide too: the shop is abandoned where it stands.
    menu->OpenShopMenu();
    Frames(3);
    menu->BackToMenu();
    SettleTransition();
    EXPECT_FALSE(Shown(menu->shopMenuGO));
    EXPECT_TRUE(Shown(menu->mainMenuGO));
}

TEST_F(MainMenu, ALerpSpeedOfOneOrMoreEndsEveryTransitionOnTheFirstFrame) {
    Open();
    // At 3 an unlimited step would overshoot: a shop at 100 heading for 0 would land at -200. The
    // exact comparisons with zero below demand that the step stops at the target.
    for (float speed : {1.f, 3.f}) {
        menu->lerpSpeed = speed;
        // Pairs each way of leaving the menu with the screen it brings in, so one loop covers all
        // three directions.
        struct Opener {
            const char* name;
            std::function<void()> open;
            Ref<GameObject> screen;
        } openers[] = {{"shop", [this] { menu->OpenShopMenu(); }, menu->shopMenuGO},
                       {"settings", [this] { menu->OpenSettingsMenu(); }, menu->settingsMenuGO},
                       {"level select", [this] { menu->OpenLevelSelectMenu(); }, menu->levelSelectGO}};
        for (const Opener& o : openers) {
            o.open();
            Frame();
            EXPECT_EQ(menu->targetAction, TransitionAction::DoNothing) << o.name << " at " << speed;
            EXPECT_EQ(o.screen->transform.localPosition, (Vector3{0, 0, 0})) << o.name;
            EXPECT_FALSE(Shown(menu->mainMenuGO));
            // Going home after each screen lets the next opener start from rest.
            menu->BackToMenu();
            Frame();
            EXPECT_EQ(menu->targetAction, TransitionAction::DoNothing) << o.name << " back at " << speed;
            EXPECT_EQ(menu->mainMenuGO->transform.localPosition, (Vector3{0, 0, 0}));
        }
    }
}

TEST_F(MainMenu, SettingsAndLevelSelectSlideInFromTheirSides) {
    Open();
    menu->OpenSettingsMenu();
    EXPECT_EQ(X(menu->settingsMenuGO), -100);
    Frame();
    EXPECT_GT(X(menu->mainMenuGO), 0);  // the menu moves right as the settings come in from the left
    SettleTransition();
    // The settings come up from -100 towards 0, so arrival means reaching 0 from below, the mirror
    // of the shop's check.
    EXPECT_GE(Rounded(X(menu->settingsMenuGO)), 0);
    EXPECT_FALSE(Shown(menu->mainMenuGO));
    menu->BackToMenu();
    SettleTransition();
    menu->OpenLevelSelectMenu();
    // Level select starts half as far away as the side screens, 50 below, and pushes the menu up
    // to 50.
    EXPECT_EQ(Y(menu->levelSelectGO), -50);
    SettleTransition();
    EXPECT_GE(Rounded(Y(menu->mainMenuGO)), 50);
    EXPECT_FALSE(Shown(menu->mainMenuGO));
    EXPECT_NEAR(Y(menu->levelSelectGO), 0, 0.05);
}

// ---------------------------------------------------------------- statistics and odd values

// ---------------------------------------------------------------- the ship on show

TEST_F(MainMenu, TheShipOnShowWearsTheSkinInUseAndTheOneTheShopPutsOnNext) {
    PlayerPrefs::SetInt("highestLevelPlayable", 30);  // every skin reached
    PlayerPrefs::SetInt("ACTIVE_SKIN", 3);
    Open();
    const std::vector<shop::Skin>& skins = ApplicationManager::GetInstance()->skins;
    // Fatal, because skins[3] is read below.
    ASSERT_GE(skins.size(), 4u);
    Transform* ship = menu->mainMenuGO->transform.Find("Ship");
    ASSERT_NE(ship, nullptr);
    // Looks the component up on each call, so a comparison sees the sprite and colour worn at that
    // moment.
    auto part = [&](const char* name) { return ship->Find(name)->gameObject->GetComponent<Image>(); };
    auto expectWorn = [&](const shop::Skin& skin, const char* when) {
        EXPECT_EQ(part("Body")->sprite, skin.skinSo->shipBodySR) << when;
        EXPECT_EQ(part("Body")->color, skin.skinSo->color) << when;
        EXPECT_EQ(part("Turret")->sprite, skin.skinSo->turretSR[3]) << when;
    };
    expectWorn(skins[3], "on opening");

    menu->OpenShopMenu();
    SettleTransition();
    std::vector<SkinPanelScript*> panels = menu->shopMenuGO->GetComponentsInChildren<SkinPanelScript>(true);
    // Panels are matched to skins by position, so panels[1] stands for skins[1] only if the counts
    // agree.
    ASSERT_EQ(panels.size(), skins.size());
    ASSERT_TRUE(panels[1]->useButton->Click());
    menu->BackToMenu();
    // No frame has run since BackToMenu, so the ship must be dressed within that call and not when
    // the slide ends.
    expectWorn(skins[1], "back from the shop");

    // A stored number that names no skin shows the first one, as the ship itself does.
    PlayerPrefs::SetInt("ACTIVE_SKIN", 99);
    // The menu is already on its way home. Calling again is enough to read the stored skin anew.
    menu->BackToMenu();
    expectWorn(skins[0], "an unknown skin stored");
}

TEST_F(MainMenu, StatisticsShowTheStoreWithSeparatorsAndAHighScoreBeyond32Bits) {
    // The high score is stored as text because this value, the largest signed 64-bit number, does
    // not fit the integer settings.
    PlayerPrefs::SetString("highScore", "9223372036854775807");
    PlayerPrefs::SetInt("enemyKill", 12345);
    PlayerPrefs::SetInt("bossKill", 7);
    // Highest played and highest playable differ by two, so labels that were swapped would fail.
    PlayerPrefs::SetInt("highestLevelPlayed", 1203);
    PlayerPrefs::SetInt("highestLevelPlayable", 1201);
    PlayerPrefs::SetInt("gamePlay", 1000000);
    Open();
    EXPECT_EQ(menu->hiScoreText->text, "9,223,372,036,854,775,807");
    EXPECT_EQ(menu->enemyKillsText->text, "12,345");
    EXPECT_EQ(menu->bossKillsText->text, "7");
    EXPECT_EQ(menu->maxStageText->text, "1,203");
    EXPECT_EQ(menu->maxCheckpointText->text, "1,201");
    EXPECT_EQ(menu->totalGameplayText->text, "1,000,000");
    // Filled once per visit: a change meanwhile shows on the next visit only.
    PlayerPrefs::SetInt("bossKill", 8);
    Frames(3);
    EXPECT_EQ(menu->bossKillsText->text, "7");
}

TEST_F(MainMenu, AnOddStoredMapIdOrHighScoreShowsASensibleMenuLogsAndKeepsTheStoredValue) {
    PlayerPrefs::SetInt("currentMapId", 9);
    PlayerPrefs::SetString("highScore", "abc");
    Open();
    EXPECT_EQ(menu->currentMap->name, "GalaxyMap0");
    EXPECT_EQ(menu->hiScoreText->text, "0");
    // The log has to name both the key and the odd value it holds.
    EXPECT_TRUE(log.Contains("\"currentMapId\" holds 9"));
    EXPECT_TRUE(log.Contains("\"highScore\" holds \"abc\""));
    // The fallback is for display only. Writing it back would destroy what the player had stored,
    // and the -1 default would expose a removed key.
    EXPECT_EQ(PlayerPrefs::GetInt("currentMapId", -1), 9);
    EXPECT_EQ(PlayerPrefs::GetString("highScore", ""), "abc");
    menu->OpenLevelSelectMenu();
    SettleTransition();
    EXPECT_EQ(Galaxy().planets.size(), 20u);
}

// ---------------------------------------------------------------- settings

TEST_F(MainMenu, GraphicSettingsApplyAndStoreAndAnUnknownLevelDoesNothing) {
    Open();
    PostProcessVolume& volume = *menu->volume;
    struct Case {
        int level;
        // The bloom column also serves for the lens distortion, which must switch together with
        // it. At level 0 the volume as a whole is off although both effects still read as enabled.
        bool volumeOn, bloomOn, particles;
    } cases[] = {{1, true, false, true}, {2, true, true, true}, {0, false, true, false}};  // low keeps bloom
    for (const Case& c : cases) {
        menu->SetGraphicSetting(c.level);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(volume.enabled, c.volumeOn) << c.level;
        EXPECT_EQ(volume.bloom.enabled, c.bloomOn) << c.level;
        EXPECT_EQ(volume.lensDistortion.enabled, c.bloomOn) << c.level;
        EXPECT_EQ(ApplicationManager::GetInstance()->doParticle, c.particles) << c.level;
        EXPECT_EQ(PlayerPrefs::GetInt("graphicsQuality", -1), c.level);
    }
    // Level 0 was applied last, so quality 0, volume off and particles off are the state that the
    // unknown level 3 must leave alone.
    const int writes = store.writes;
    menu->SetGraphicSetting(3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(volume.enabled);
    EXPECT_FALSE(ApplicationManager::GetInstance()->doParticle);
    EXPECT_EQ(PlayerPrefs::GetInt("graphicsQuality", -1), 0);
    // Comparing the count catches even a rewrite of the same 0, which reading the value back could
    // not.
    EXPECT_EQ(store.writes, writes);
}

TEST_F(MainMenu, SoundLevelsAndFullScreenAreStoredUnderTheirOwnKeysAndApplied) {
    // A new player hears everything at full level, in a window.
    Open();
    // No volume is stored yet, so these are the defaults. The fixture resets the channels after
    // each test, which keeps another test's levels out of here.
    EXPECT_FLOAT_EQ(AudioBackend::musicChannelVolume(), 1);
    EXPECT_FLOAT_EQ(AudioBackend::effectsChannelVolume(), 1);
    EXPECT_FALSE(Application::fullScreen());
    menu->SetMusicVolume(0.3f);
    menu->SetEffectsVolume(1.7f);  // kept in range
    menu->SetFullScreen(true);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("musicVolume", -1), 0.3f);
    // 1.7 is limited to 1.0 before it is stored, not only when it is applied.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("effectsVolume", -1), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("fullScreen", -1), 1);
    EXPECT_FLOAT_EQ(AudioBackend::musicChannelVolume(), 0.3f);
    EXPECT_TRUE(Application::fullScreen());
    menu->SetFullScreen(false);
    EXPECT_FALSE(Application::fullScreen());
}

TEST_F(MainMenu, TheFullScreenKeyStoresTheModeItSwitchesTo) {
    Open();
    // This switch does not go through the menu's SetFullScreen, yet it must write the same key.
    ToggleFullScreen();
    EXPECT_TRUE(Application::fullScreen());
    EXPECT_EQ(PlayerPrefs::GetInt("fullScreen", -1), 1) << "the settings screen and the next launch agree";
    ToggleFullScreen();
    EXPECT_FALSE(Application::fullScreen());
    EXPECT_EQ(PlayerPrefs::GetInt("fullScreen", -1), 0);
}

TEST_F(MainMenu, TutorialPagingStopsAtBothEnds) {
    Open();
    const int pages = int(menu->pageGOs.size());
    // Four or more pages keep the first, the last and the one before the last distinct.
    ASSERT_GE(pages, 4);
    // Collects every active page rather than the first one found, so two pages shown at once fail
    // as well.
    auto shownPages = [this] {
        std::vector<int> shown;
        for (size_t i = 0; i < menu->pageGOs.size(); ++i)
            if (menu->pageGOs[i]->activeSelf()) shown.push_back(int(i));
        return shown;
    };
    EXPECT_EQ(shownPages(), std::vector<int>{0});
    menu->ChangeTutorialPage(false);  // back on the first page
    EXPECT_EQ(menu->currentTutorialPage, 0);
    EXPECT_EQ(shownPages(), std::vector<int>{0});
    // Two steps more than there are pages. With four pages that is six steps, of which the last
    // three must stay on page 3.
    for (int i = 0; i < pages + 2; ++i) menu->ChangeTutorialPage(true);
    EXPECT_EQ(menu->currentTutorialPage, pages - 1);
    EXPECT_EQ(shownPages(), std::vector<int>{pages - 1});
    menu->ChangeTutorialPage(false);
    // One step back has to show at once: from page 3 to page 2. A counter that had run on past the
    // end would still be beyond the last page.
    EXPECT_EQ(shownPages(), std::vector<int>{pages - 2});
}

TEST_F(MainMenu, NoTutorialPictureIsDrawnOverItsPageWords) {
    Open();
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
    // at x = 10 and another starting there pass.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (const auto& page : menu->pageGOs) {
        const Transform* picture = page->transform.Find("Picture");
        ASSERT_NE(picture, nullptr) << page->name;
        for (const char* words : {"Heading", "Text"}) {
            const Transform* label = page->transform.Find(words);
            ASSERT_NE(label, nullptr) << page->name << "/" << words;
            const Rect w = label->gameObject->GetComponent<RectTransform>()->scaledRect();
            // A picture can consist of several images, and each is compared with the heading and
            // with the text.
            for (Image* art : picture->gameObject->GetComponentsInChildren<Image>(true))
                EXPECT_FALSE(overlap(art->rectTransform()->scaledRect(), w))
                    << page->name << "/" << art->gameObject->name << " lies over the " << words;
        }
    }
}

TEST_F(MainMenu, TheThreeLinksGoToTheSystemBrowserAndTheTestCoinsOnlyAddCoins) {
    Open();
    std::vector<std::string> opened;
    // The opener stands in for the system browser and keeps a reference to the local list, so it
    // must be removed before the test ends.
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    menu->GoToDiscord();
    menu->GoToYoutube();
    menu->GoToFeedback();
    Application::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{menu->links.chatInvite, menu->links.video, menu->links.feedbackForm}));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with the prefix.
    for (const std::string& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u);
#if ASTROFRAY_DEV_BUILD
    PlayerPrefs::SetInt("coins", 5);
    menu->GetCoinTesting();
    // 10000 is added to the 5 already there. Setting the balance instead would give 10000.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 10005);
#endif
    menu->PlayPurchaseSound();
    EXPECT_EQ(PlayedCount(ClipName(Sound::StageRaiseSecond)), 1);
}

// Free coins are a development tool: a player's menu has no button for them.
TEST_F(MainMenu, TheTestCoinsButtonIsShownOnlyWithTheDevelopmentTools) {
    for (const bool devTools : {false, true}) {
        SCOPED_TRACE(devTools ? "--dev-tools" : "a player's menu");
        Debug::SetDevTools(devTools);
        // The scene is opened again for each setting, after the switch is set, so the button's
        // presence reflects the current value.
        Open();
        // The switch alone is not enough: in a build that is not a debug build the button must be
        // absent both times.
        EXPECT_EQ(engine.Find("TestCoinsButton") != nullptr, devTools && Debug::isDebugBuild());
    }
    // The switch is static and outlives the fixture, so leaving it on would change the menu for
    // later tests.
    Debug::SetDevTools(false);
}

TEST_F(MainMenu, PlayGameOpensTheLoadingSceneWithoutTouchingTheRecord) {
    Open();
    ApplicationManager* record = ApplicationManager::GetInstance();
    // An arbitrary level planted beforehand, so that any write by PlayGame to the selection would
    // show.
    record->selectedLevel = 42;
    menu->PlayGame();
    // One frame is enough because, unlike PlayLevel, this path waits for no fade.
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kLoading);
    EXPECT_EQ(record->loadTarget, LoadTarget::MainMenu);
    EXPECT_EQ(record->selectedLevel, 42);
}

// ---------------------------------------------------------------- keys and pads

TEST_F(MainMenu, TheKeyboardAloneReachesALevelAndBack) {
    Open();
    Press(KeyCode::Return);  // the focus starts on PLAY
    // Press runs only two frames, so the slide is still under way and its target can be read.
    EXPECT_EQ(menu->targetAction, TransitionAction::LevelSelectionMenu);
    SettleTransition();
    Press(KeyCode::Escape);
    EXPECT_EQ(menu->targetAction, TransitionAction::BackToMenu);
    SettleTransition();
    EXPECT_TRUE(Shown(menu->mainMenuGO));
    EXPECT_FALSE(Shown(menu->levelSelectGO));
    // The settings by the d-pad: PLAY, SHOP, SETTINGS down the column (the focus is still shown).
    Press(KeyCode::Down);
    // The key has moved the focus from PLAY to SHOP, and this moves it on to SETTINGS. Keyboard
    // and pad therefore have to share one focus.
    device.SetButton(GamepadButton::DpadDown, true);
    Frame();
    // The release gets a frame of its own, so the pad is at rest before the next button goes down.
    device.SetButton(GamepadButton::DpadDown, false);
    Frame();
    device.SetButton(GamepadButton::South, true);
    Frame();
    device.SetButton(GamepadButton::South, false);
    EXPECT_EQ(menu->targetAction, TransitionAction::SettingsMenu);
}

}  // namespace
}  // namespace af::test
