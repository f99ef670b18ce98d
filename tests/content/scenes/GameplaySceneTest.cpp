// The real gameplay scene: opened at a stage through the handoff record, as the program's
// `--scene gameplay --stage N` does. Its scene values and wiring, the HUD's starting state, the pause
// controls, and the timer stopping at the boss stages 5 and 10.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "content/data/WaveValues.h"
#include "content/scenes/GameplayScene.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/FocusSystem.h"
#include "platform/ui/UISystem.h"
#include "progress/ApplicationManager.h"
#include "run/AudioManager.h"
#include "run/CameraShake.h"
#include "run/GameManager.h"
#include "run/UIManager.h"
#include "player/PlayerController.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

class GameplaySceneTest : public ::testing::Test {
protected:
    GameplaySceneTest() {
        PlayerPrefs::SetBackend(&store);
        engine.RegisterScene(2, "Gameplay", BuildGameplayScene);
    }
    ~GameplaySceneTest() override { PlayerPrefs::SetBackend(nullptr); }
    void Open(int stage) {
        EnsurePersistentObjects(engine);
        ApplicationManager::GetInstance()->selectedLevel = stage;
        engine.LoadSceneNow(2);
        engine.Step(1.0 / 60);
        run = GameManager::singleton.get();
        ui = UIManager::instance.get();
        ASSERT_NE(run, nullptr);
        ASSERT_NE(ui, nullptr);
    }
    void RunFor(double seconds) {
        const double until = engine.time.time + seconds;
        while (engine.time.time < until) engine.Step(1.0 / 60);
    }
    Button* ButtonNamed(const std::string& name) {
        GameObject* o = engine.Find(name);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    MemorySettingsStore store;
    test::SoundRecorder sounds;
    Engine engine;
    GameManager* run = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(GameplaySceneTest, OpensAtTheSelectedStageWithEveryReferenceInPlace) {
    Open(4);
    EXPECT_EQ(run->level, 4);
    EXPECT_EQ(ui->levelUIText->text, "Stage : 4");
    EXPECT_EQ(ui->scoreUI->text, "Score : 0");
    EXPECT_EQ(ui->in_Game_MoneyUI->text, "Coin : 0");
    EXPECT_EQ(run->enemySpawnTime, Waves().startSpawnTime);
    EXPECT_EQ(run->enemyVariate, Waves().startVariety);
    EXPECT_EQ(run->firstSpawnDelay, Waves().firstSpawnDelay);
    ASSERT_EQ(run->enemies.size(), 6u);
    ASSERT_TRUE(run->playerPos);
    EXPECT_EQ(run->playerPos->tag, "Player");
    EXPECT_TRUE(run->cameraShake);
    EXPECT_EQ(run->cameraShake->shakeTime, 0.0f) << "the run opens steady";
    EXPECT_TRUE(run->volume);
    EXPECT_TRUE(run->backgroundColor);
    EXPECT_TRUE(run->deadScreen && !run->deadScreen->activeSelf());
    EXPECT_TRUE(run->superPower && !run->superPower->activeSelf());
    EXPECT_TRUE(run->pressSpace && !run->pressSpace->activeSelf());
    ASSERT_TRUE(run->boostUI);
    EXPECT_EQ(run->boostUI->children().size(), 4u);
    for (GameObject* icon : run->boostUI->children()) EXPECT_FALSE(icon->activeSelf());
    ASSERT_TRUE(run->bossBorder);
    EXPECT_FALSE(run->bossBorder->activeSelf());
    EXPECT_EQ(run->borderShipBosses.size(), 2u);
    EXPECT_EQ(run->borderDemonBosses.size(), 4u);
    EXPECT_EQ(run->laserPoints.size(), 2u);
    EXPECT_TRUE(run->playerSpawnDuringBoss);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Culling").size(), 1u);

    // Every reference of the HUD holder is a widget of the scene.
    EXPECT_TRUE(ui->scoreUI && ui->scoreMultiplerUI && ui->hi_ScoreUI && ui->checkpoint && ui->levelUIText &&
                ui->levelUINumber && ui->levelIncreaseEffect && ui->bossUI && ui->bossHPBar && ui->bossNameUI &&
                ui->in_Game_MoneyUI && ui->totalMoney && ui->skillBar && ui->playerIcon &&
                ui->scoreAdsMultiplierGO && ui->scoreBonus && ui->currentScoreUI && ui->killBonus &&
                ui->coinBonus && ui->playWithAdsButton && ui->pauseRoot && ui->loadingAdRoot && ui->loadingAd &&
                ui->failToLoad);
    for (GameObject* hidden : {ui->checkpoint.get(), ui->levelUINumber.get(), ui->bossUI.get(),
                               ui->pauseRoot.get(), ui->loadingAdRoot.get(), ui->scoreAdsMultiplierGO.get()})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    EXPECT_TRUE(ui->playWithAdsButton->activeSelf()) << "no double score running: the offer shows";

    AudioManager* sound = AudioManager::singleton.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sfx.size(), size_t(kSoundCount));
    for (auto& clip : sound->sfx) EXPECT_TRUE(clip);
    EXPECT_TRUE(sound->audioSource->isPlaying()) << "the scene's own music starts with it";
    EXPECT_FLOAT_EQ(sound->audioSource->volume(), 0.2f);
}

TEST_F(GameplaySceneTest, ThePauseControlsPauseAndResume) {
    Open(1);
    ASSERT_NE(ButtonNamed("Pause"), nullptr);
    ASSERT_TRUE(ButtonNamed("Pause")->Click());
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    EXPECT_TRUE(ui->pauseRoot->activeSelf());
    ASSERT_NE(ButtonNamed("Resume"), nullptr);
    ASSERT_TRUE(ButtonNamed("Resume")->Click());
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_FALSE(ui->pauseRoot->activeSelf());
    EXPECT_FLOAT_EQ(AudioManager::singleton->audioSource->volume(), 0.2f);
}

TEST_F(GameplaySceneTest, StagesFourAndNineRiseOnceToTheirBossStage) {
    for (int stage : {4, 9}) {
        SCOPED_TRACE(stage);
        Open(stage);
        RunFor(25);  // the first raise comes by 19 s; a timer that went on would raise again from 21.5 s
        EXPECT_EQ(run->level, stage + 1);
        EXPECT_EQ(ui->levelUIText->text, "Stage : " + std::to_string(stage + 1));
    }
}

TEST_F(GameplaySceneTest, TheCameraFollowsTheShipAndTheBackdropStaysAroundIt) {
    Open(1);
    GameObject* ship = run->playerPos.get();
    ship->transform.localPosition = {40, -25, 0};
    engine.Step(1.0 / 60);
    GameObject* rig = engine.Find("CameraRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->transform.position(), (Vector3{40, -25, 0}));
    Vector3 centre = run->backgroundColor->transform().position();
    EXPECT_LE(std::abs(centre.x - 40), 6.01f);
    EXPECT_LE(std::abs(centre.y + 25), 6.01f);
}

// The HUD's left column: a running boost sits in the first place whichever slot it has, a second one
// right after it; the score at its largest pulse stays clear of the coin line below it.
TEST_F(GameplaySceneTest, BoostIconsArePackedAndTheScorePulseKeepsOffTheCoinLine) {
    Open(1);
    GameObject* boosts = run->boostUI.get();
    const Rect row = boosts->GetComponent<RectTransform>()->scaledRect();
    boosts->transform.GetChild(1)->gameObject->SetActive(true);  // speed
    boosts->transform.GetChild(3)->gameObject->SetActive(true);  // score
    engine.Step(1.0 / 60);
    const Rect speed = boosts->transform.GetChild(1)->gameObject->GetComponent<RectTransform>()->scaledRect();
    const Rect score = boosts->transform.GetChild(3)->gameObject->GetComponent<RectTransform>()->scaledRect();
    EXPECT_NEAR(speed.min.x, row.min.x, 0.01f) << "the first shown boost takes the first place";
    EXPECT_GT(score.min.x, speed.max.x);
    EXPECT_LT(score.min.x - speed.max.x, 20) << "the second follows the first without a gap";

    ui->scoreUI->gameObject->transform.localScale = {2, 2, 1};  // the score booster's pulse
    const Rect pulse = ui->scoreUI->rectTransform()->scaledRect();
    const Rect coins = ui->in_Game_MoneyUI->rectTransform()->scaledRect();
    EXPECT_GT(pulse.min.y, coins.max.y) << "the pulse grows over the coin line";
    EXPECT_NEAR(pulse.max.y, ui->scoreUI->rectTransform()->rect().max.y, 0.01f) << "it grows from its top edge";
}

// The backdrop's star tile is mirrored by world column and by world row, so its brightest stars do not
// repeat in plain columns; a whole column shares its mirroring (and a row its own), which keeps every
// edge between tiles seamless.
TEST_F(GameplaySceneTest, TheBackdropTilesAreMirroredByWorldColumnAndRow) {
    Open(1);
    GameObject* ship = run->playerPos.get();
    std::map<int, bool> columnFlip, rowFlip;
    for (float x : {0.f, 30.f, 75.f, -60.f})
        for (float y : {0.f, -40.f}) {
            ship->transform.localPosition = {x, y, 0};
            engine.Step(1.0 / 60);
            for (SpriteRenderer* tile : engine.Find("Backdrop")->GetComponentsInChildren<SpriteRenderer>()) {
                if (tile->gameObject->name != "Tile") continue;
                const Vector3 p = tile->transform().position();
                const int column = int(std::lround(p.x / 12)), rowIndex = int(std::lround(p.y / 12));
                if (columnFlip.count(column)) { EXPECT_EQ(columnFlip[column], tile->flipX) << "column " << column; }
                if (rowFlip.count(rowIndex)) { EXPECT_EQ(rowFlip[rowIndex], tile->flipY) << "row " << rowIndex; }
                columnFlip[column] = tile->flipX;
                rowFlip[rowIndex] = tile->flipY;
            }
        }
    int flipped = 0;
    for (auto& [column, flip] : columnFlip) flipped += flip;
    EXPECT_GT(flipped, 0);
    EXPECT_LT(flipped, int(columnFlip.size())) << "some columns mirrored, some not";
}

// The nebula is a layer of its own over the stars: wherever the ship flies its pieces cover the whole
// view (up to 3:1), each piece spans several star tiles, and the clouds drift by slower than the stars,
// so they never line up with the star tiles' columns.
TEST_F(GameplaySceneTest, TheNebulaCoversTheViewAndDriftsSlowerThanTheStars) {
    Open(1);
    GameObject* ship = run->playerPos.get();
    auto pieces = [&] {
        std::vector<SpriteRenderer*> out;
        for (SpriteRenderer* sr : engine.Find("Backdrop")->GetComponentsInChildren<SpriteRenderer>())
            if (sr->gameObject->name == "Nebula") out.push_back(sr);
        return out;
    };
    ASSERT_FALSE(pieces().empty());
    for (Vector2 at : {Vector2{0, 0}, Vector2{37, -20}, Vector2{-410, 260}, Vector2{1234, -987}}) {
        ship->transform.localPosition = {at.x, at.y, 0};
        engine.Step(1.0 / 60);
        const Vector3 view = engine.Find("CameraRig")->transform.position();
        for (float dx : {-36.f, 0.f, 36.f})
            for (float dy : {-12.f, 0.f, 12.f}) {
                bool covered = false;
                for (SpriteRenderer* sr : pieces()) {
                    const Vector3 p = sr->transform().position();
                    EXPECT_GE(sr->size.x, 4 * 12) << "a piece spans several star tiles";
                    covered |= std::abs(view.x + dx - p.x) <= sr->size.x / 2 && std::abs(view.y + dy - p.y) <= sr->size.y / 2;
                }
                EXPECT_TRUE(covered) << "at " << at.x << "," << at.y << " the point " << dx << "," << dy;
            }
    }
    // Half a star tile further on, every piece has moved with the camera, but less far.
    ship->transform.localPosition = {0, 0, 0};
    engine.Step(1.0 / 60);
    std::map<SpriteRenderer*, Vector3> before;
    for (SpriteRenderer* sr : pieces()) before[sr] = sr->transform().position();
    ship->transform.localPosition = {6, 0, 0};
    engine.Step(1.0 / 60);
    for (SpriteRenderer* sr : pieces()) {
        const float moved = sr->transform().position().x - before[sr].x;
        EXPECT_GT(moved, 0.5f);
        EXPECT_LT(moved, 5.5f);
    }
}

}  // namespace
}  // namespace af

namespace af {
namespace {

// Keys and pads on the pause panel: Escape, P or Start pause a run in play; the panel's focus starts
// on RESUME and moves to QUIT and back; Escape or B resumes without pausing again in the same press.
class PauseKeysTest : public GameplaySceneTest {
protected:
    PauseKeysTest() { Input::SetDevice(&device); }
    ~PauseKeysTest() override { Input::SetDevice(nullptr); }
    void Press(KeyCode k) {
        device.SetKey(k, true);
        engine.Step(1.0 / 60);
        device.SetKey(k, false);
        engine.Step(1.0 / 60);
    }
    void Press(GamepadButton b) {
        device.SetButton(b, true);
        engine.Step(1.0 / 60);
        device.SetButton(b, false);
        engine.Step(1.0 / 60);
    }
    bool Paused() const { return engine.time.timeScale == 0 && ui->pauseRoot->activeSelf(); }
    ScriptedInputDevice device;
};

TEST_F(PauseKeysTest, EscapePausesAndResumesAndThePanelTakesTheFocus) {
    engine.GetSystem<UISystem>();
    Open(1);
    Press(KeyCode::Escape);
    ASSERT_TRUE(Paused());
    FocusSystem& focus = engine.GetSystem<FocusSystem>();
    EXPECT_EQ(focus.focused(), ButtonNamed("Resume"));
    Press(KeyCode::Down);  // shows the focus
    Press(KeyCode::Down);
    EXPECT_EQ(focus.focused(), ButtonNamed("Quit"));
    Press(KeyCode::Up);
    EXPECT_EQ(focus.focused(), ButtonNamed("Resume"));
    Press(KeyCode::Escape);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(engine.time.timeScale, 1);
    Press(GamepadButton::Start);
    ASSERT_TRUE(Paused());
    Press(GamepadButton::South);  // A on RESUME
    EXPECT_FALSE(Paused());
    Press(KeyCode::P);
    EXPECT_TRUE(Paused());
    Press(GamepadButton::East);
    EXPECT_FALSE(Paused());
    // P and Start close the panel as they open it.
    Press(KeyCode::P);
    ASSERT_TRUE(Paused());
    Press(GamepadButton::Start);
    EXPECT_FALSE(Paused());
    Press(GamepadButton::Start);
    ASSERT_TRUE(Paused());
    Press(KeyCode::P);
    EXPECT_FALSE(Paused());
}

// Every way of asking for the pause, in each moment of a run: the ship in play and the ship away after
// a lost life pause; the game-over panel has no pause, and its clock keeps running for the count-up.
TEST_F(PauseKeysTest, KeysPadAndFocusLossPauseARunInProgressOnly) {
    struct Ask {
        const char* what;
        void (*ask)(ScriptedInputDevice&);
    } asks[] = {
        {"Escape", [](ScriptedInputDevice& d) { d.SetKey(KeyCode::Escape, true); }},
        {"P", [](ScriptedInputDevice& d) { d.SetKey(KeyCode::P, true); }},
        {"Start", [](ScriptedInputDevice& d) { d.SetButton(GamepadButton::Start, true); }},
        {"focus lost", [](ScriptedInputDevice& d) { d.next.focusLost = true; }},
    };
    struct Moment {
        const char* what;
        std::function<void()> reach;
        bool pauses;
    } moments[] = {
        {"in play", [] {}, true},
        {"ship away after a lost life",
         [this] { engine.Find("Player")->GetComponent<PlayerController>()->TakeDamageInstant(); }, true},
        {"game-over panel", [this] { run->GameOver(); }, false},
    };
    engine.GetSystem<UISystem>();
    for (const Moment& m : moments)
        for (const Ask& a : asks) {
            SCOPED_TRACE(std::string(m.what) + ", " + a.what);
            Open(1);
            m.reach();
            engine.Step(1.0 / 60);
            a.ask(device);
            engine.Step(1.0 / 60);
            device = ScriptedInputDevice{};
            engine.Step(1.0 / 60);
            EXPECT_EQ(Paused(), m.pauses);
            EXPECT_EQ(engine.time.timeScale, m.pauses ? 0 : 1);
            EXPECT_EQ(ui->pauseRoot->activeSelf(), m.pauses);
            if (m.pauses) run->PauseGame(false);
            // The game-over panel is worked by keys and pads too, from RESTART.
            if (!m.pauses) { EXPECT_EQ(engine.GetSystem<FocusSystem>().focused(), ButtonNamed("Restart")); }
        }
}

}  // namespace
}  // namespace af

namespace af {
namespace {

// The on-screen sticks are for fingers: shown once touch is used (and at the start of a run on a
// touch screen), faded out and letting presses through with a mouse, keys or a gamepad.
class TouchSticksTest : public PauseKeysTest {
protected:
    CanvasGroup* Sticks() { return engine.Find("TouchSticks")->GetComponent<CanvasGroup>(); }
    bool TakeMouse() {
        return engine.Find("MoveStick")->GetComponentInChildren<Joystick>()->takesMouse &&
               engine.Find("AimStick")->GetComponentInChildren<Joystick>()->takesMouse;
    }
    bool Shown() { return Sticks()->alpha == 1 && TakeMouse(); }
    bool Hidden() { return Sticks()->alpha == 0 && !TakeMouse(); }
    // A point up and to the right of the movement stick's centre, on a 1280 x 720 screen.
    Vector2 OnTheMoveStick() {
        Screen::SetSize(1280, 720);
        return engine.Find("HUD")->GetComponent<Canvas>()->CanvasToScreen({250 + 80, 250 + 80});
    }
    Vector3 Ship() { return engine.Find("Player")->transform.position(); }
};

TEST_F(TouchSticksTest, ShownForTouchAndHiddenForMouseKeysAndPads) {
    struct Case {
        const char* what;
        std::function<void()> use;
        bool shown;
    } cases[] = {
        {"a finger", [this] { device.HoldPointer(3, {640, 200}); }, true},
        {"the mouse", [this] { device.MoveMouse({600, 300}); }, false},
        {"a key", [this] { device.SetKey(KeyCode::W, true); }, false},
        {"a finger again", [this] { device.HoldPointer(3, {640, 200}); }, true},
        {"a gamepad stick", [this] { device.next.rightStick = {0, 1}; }, false},
    };
    engine.GetSystem<UISystem>();
    Open(1);
    EXPECT_TRUE(Hidden()) << "nothing used yet, no touch screen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        engine.Step(1.0 / 60);
        device = ScriptedInputDevice{};
        RunFor(1);  // the fade
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Hidden(), !c.shown);
    }
}

TEST_F(TouchSticksTest, ATouchScreenShowsThemForTheFirstSecondsOfARun) {
    device.next.touchScreen = true;
    engine.GetSystem<UISystem>();
    Open(1);
    EXPECT_TRUE(Shown());
    RunFor(4);
    EXPECT_TRUE(Shown());
    RunFor(2);
    EXPECT_TRUE(Hidden()) << "no finger came: the field's corners are clear again";
}

// Hidden sticks still answer the first finger, which brings them back; the mouse passes them by.
TEST_F(TouchSticksTest, AHiddenStickTakesAFingerButNotTheMouse) {
    struct Case {
        const char* what;
        int pointer;
        bool steers;
    } cases[] = {{"the mouse", -1, false}, {"a finger", 2, true}};  // the kind last used outlives the scene
    engine.GetSystem<UISystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device = ScriptedInputDevice{};
        Open(1);
        ASSERT_TRUE(Hidden());
        device.HoldPointer(c.pointer, OnTheMoveStick());
        RunFor(1);
        const Vector3 moved = Ship();
        EXPECT_EQ(moved.x > 1 && moved.y > 1, c.steers) << moved.x << ", " << moved.y;
        EXPECT_EQ(Shown(), c.steers);
        EXPECT_EQ(Hidden(), !c.steers);
    }
}

}  // namespace
}  // namespace af
