// The level map on the real menu scene: which map and numbers a checkpoint shows, which planets can be
// chosen, the level dialog, playing a level through the fade and the loading scene, and the new-map
// reveal with its timing and its stored flag.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/GalaxyMaps.h"
#include "menu/MenuFixture.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/Animator.h"
#include "platform/ui/FocusScope.h"
#include "progress/ApplicationManager.h"

namespace af::test {
namespace {

// Each test stores a checkpoint or flag, opens the real menu scene, which builds its map from the
// store in the first frame, and then steps the engine and reads planets, dialog, fade or map
// group. The store has to be filled before the scene opens. Engine, store and scripted device
// belong to the fixture, so each test starts fresh, while a loop over cases reopens the scene in
// the same engine. Waiting loops stop at a limit, so a stuck transition fails a check instead of
// hanging.
class LevelMap : public MenuFixture {
protected:
    // The store as the end of a run leaves it at this checkpoint: the map id chosen from it.
    static void Checkpoint(int highest) {
        PlayerPrefs::SetInt("highestLevelPlayable", highest);
        // Hundreds wrap over four maps: 256 gives 2 and 401 gives 4 % 4 = 0. Among positive values
        // the first branch matters only at exactly 100, which the division would send to map 1.
        PlayerPrefs::SetInt("currentMapId", highest <= 100 ? 0 : (highest / 100) % 4);
    }
    void OpenLevelSelect() {
        Open();
        // Only the slide is waited for. A reveal started by the same call can still be running
        // when this returns.
        menu->OpenLevelSelectMenu();
        SettleTransition();
    }
    int PlayablePlanets() {
        int n = 0;
        for (const Ref<PlanetScript>& p : Galaxy().planets) n += p->selectLevelButton->interactable ? 1 : 0;
        return n;
    }
};

TEST(StartingLevel, IsTheHundredThatHoldsTheCheckpoint) {
    struct Case {
        int highest, start;
    } cases[] = {{1, 1}, {6, 1}, {96, 1}, {101, 101}, {199, 101}, {256, 201}, {401, 401}, {1001, 1001},
                 {12345, 12301}};
    // The hundred runs from 1 to 100, not from 0 to 99, so 256 belongs to 201 and 12345 to 12301.
    for (const Case& c : cases) EXPECT_EQ(StartingLevelFor(c.highest), c.start) << c.highest;
}

TEST_F(LevelMap, EachCheckpointShowsItsMapNumberedFromItsHundredWithPlanetsPlayableUpToIt) {
    struct Case {
        int highest;
        const char* map;
        int firstPlanet, playable;
    } cases[] = {{1, "GalaxyMap0", 1, 1},     {96, "GalaxyMap0", 1, 20},  {101, "GalaxyMap1", 101, 1},
                 {256, "GalaxyMap2", 201, 12}, {401, "GalaxyMap0", 401, 1}};
    for (const Case& c : cases) {
        Checkpoint(c.highest);
        OpenLevelSelect();
        SCOPED_TRACE(c.highest);
        EXPECT_EQ(menu->currentMap->name, c.map);
        // Fatal, because the planets are indexed by the expected count further down.
        ASSERT_EQ(Galaxy().planets.size(), size_t(kPlanetsPerGalaxy));
        EXPECT_EQ(Galaxy().startingLevel, c.firstPlanet);
        for (size_t i = 0; i < Galaxy().planets.size(); ++i) {
            PlanetScript& p = *Galaxy().planets[i];
            // Planets lie five levels apart in list order. On the map from 201, checkpoint 256
            // reaches (256 - 201) / 5 + 1 = 12 of them.
            EXPECT_EQ(p.level, c.firstPlanet + 5 * int(i));
            EXPECT_EQ(p.selectLevelButton->interactable, c.highest >= p.level);
        }
        EXPECT_EQ(PlayablePlanets(), c.playable);
        // Keys start on the furthest playable planet.
        EXPECT_EQ(menu->levelSelectGO->GetComponent<FocusScope>()->firstFocus.get(),
                  Galaxy().planets[size_t(c.playable - 1)]->selectLevelButton.get());
        // Drawn beneath the screen's own controls.
        EXPECT_EQ(menu->levelSelectGO->children().front(), menu->currentMap.get());
    }
}

TEST_F(LevelMap, APlanetOf1001IsLabelledWithSeparatorsAndItsDialogWithout) {
    Checkpoint(1001);
    OpenLevelSelect();
    PlanetScript& first = *Galaxy().planets[0];
    EXPECT_EQ(first.level, 1001);
    EXPECT_EQ(first.levelText->text, "1,001");
    Tap(*first.gameObject);
    EXPECT_TRUE(Shown(menu->levelSelectionModal));
    EXPECT_EQ(menu->selectedLevelNumberText->text, "Level 1001");
    EXPECT_EQ(menu->selectedLevel, 1001);
    // A locked planet takes no tap.
    menu->HideLevelSelectionModal();
    // Planet 5 is level 1001 + 25 = 1026, beyond the checkpoint. The dialog was hidden first, so
    // one left open cannot be mistaken for a response to this tap.
    Tap(*Galaxy().planets[5]->gameObject);
    EXPECT_FALSE(Shown(menu->levelSelectionModal));
}

TEST_F(LevelMap, TheAdvertisementButtonShowsOnlyWithoutDoubleScoreRunsLeft) {
    OpenLevelSelect();
    // The counts go up and down so the button must come back as well as go away, which needs a
    // fresh look at the store on each showing.
    for (int count : {2, 0, 3, 1}) {
        PlayerPrefs::SetInt("scoreMultiplierAdsCount", count);
        menu->ShowLevelSelectionModal(6);
        EXPECT_EQ(menu->playSelectedLevelWithAdsButton->gameObject->activeSelf(), count < 1) << count;
        menu->HideLevelSelectionModal();
    }
}

TEST_F(LevelMap, PlayLevelStartsTheStageLastShownAfterTheFadeThroughTheLoadingScene) {
    Checkpoint(16);
    OpenLevelSelect();
    menu->ShowLevelSelectionModal(6);
    menu->HideLevelSelectionModal();
    // Level 6 was shown and dismissed first, so a stale choice would start 6 instead of 11.
    menu->ShowLevelSelectionModal(11);
    ApplicationManager* record = ApplicationManager::GetInstance();
    const double pressed = engine.time.time;
    menu->PlayLevel();
    EXPECT_EQ(record->selectedLevel, 11);
    EXPECT_EQ(record->loadTarget, LoadTarget::Gameplay);
    EXPECT_EQ(menu->fadeAnimator->currentClip(), "FadeOut");
    while (engine.activeSceneIndex() == scenes::kMainMenu && engine.time.time - pressed < 5) Frame();
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kLoading);
    // The tolerance of 0.05 is three frames of 1/60 second.
    EXPECT_NEAR(engine.time.time - pressed, MainCanvasScript::kPlayLevelFade, 0.05);
    EXPECT_EQ(record->selectedLevel, 11);
}

TEST_F(LevelMap, ANewMapIsRevealedOverAbout3Point3SecondsAndOnlyThenMarkedSeen) {
    Checkpoint(101);
    PlayerPrefs::SetInt("showUnlockMap", 1);
    Open();
    const double started = engine.time.time;
    // Called directly because OpenLevelSelect would run frames before the first checks on the
    // reveal.
    menu->OpenLevelSelectMenu();
    EXPECT_TRUE(menu->isRevealing());
    EXPECT_TRUE(Shown(menu->unlockNewMapTextAnim));
    EXPECT_FALSE(MapGroup().interactable);
    EXPECT_EQ(MapGroup().alpha, 0);
    float lastAlpha = 0;
    while (menu->isRevealing() && engine.time.time - started < 10) {
        // Checked before each frame, so the flag may change only in the frame that ends the
        // reveal.
        EXPECT_EQ(PlayerPrefs::GetInt("showUnlockMap", -1), 1);
        EXPECT_GE(MapGroup().alpha, lastAlpha);
        lastAlpha = MapGroup().alpha;
        Frame();
    }
    EXPECT_NEAR(engine.time.time - started, 3.3, 0.1);
    EXPECT_EQ(PlayerPrefs::GetInt("showUnlockMap", -1), 0);
    EXPECT_GE(MapGroup().alpha, 1);
    EXPECT_TRUE(MapGroup().interactable);
    EXPECT_FALSE(Shown(menu->unlockNewMapTextAnim));
}

TEST_F(LevelMap, LeavingDuringTheRevealPlaysItAgainNextTime) {
    Checkpoint(101);
    PlayerPrefs::SetInt("showUnlockMap", 1);
    OpenLevelSelect();
    RunFor(1.5);
    menu->PlayGame();  // off to the loading scene mid-reveal
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kLoading);
    EXPECT_EQ(PlayerPrefs::GetInt("showUnlockMap", -1), 1);
    OpenLevelSelect();
    EXPECT_TRUE(menu->isRevealing());
}

TEST_F(LevelMap, TheFKeyRunsTheRevealEvenWithNoNewMap) {
    Open();
    EXPECT_EQ(PlayerPrefs::GetInt("showUnlockMap", 0), 0);
    Press(KeyCode::F);
    EXPECT_TRUE(menu->isRevealing());
    EXPECT_FALSE(MapGroup().interactable);
    // Pressed again, the reveal starts over rather than running twice at once.
    RunFor(1.2);
    Press(KeyCode::F);
    // Now about 4.2 seconds after the first press but 3.0 after the second. A reveal of 3.3
    // seconds that had not restarted would be over, and the next half second ends the restarted
    // one.
    RunFor(3.0);
    EXPECT_TRUE(menu->isRevealing());
    RunFor(0.5);
    EXPECT_FALSE(menu->isRevealing());
    EXPECT_TRUE(MapGroup().interactable);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("showUnlockMap", -1), 0);
}

}  // namespace
}  // namespace af::test
