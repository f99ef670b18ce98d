// The camera components: the shake's default second and its rest point, following the ship only in
// PLAY, and the graphics quality: the saved setting on the first frame, the three settings and any
// other value, and the digit keys that switch the preset without saving or touching particles.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"
#include "run/CameraShake.h"
#include "run/FollowPlayer.h"
#include "run/MainCameraScript.h"
#include "run/RunFixture.h"

namespace af::test {
namespace {

class CameraTest : public RunFixture {
protected:
    ~CameraTest() override {
        Input::SetDevice(nullptr);
        QualitySettings::SetQualityLevel(2);
    }
    // A camera with its volume and quality script, made once the run is going.
    MainCameraScript* MakeCamera() {
        GameObject* cam = engine.CreateGameObject("Camera");
        cameraVolume = cam->AddComponent<PostProcessVolume>();
        return cam->AddComponent<MainCameraScript>();
    }
    PostProcessVolume* cameraVolume = nullptr;
};

TEST_F(CameraTest, AShakeWithDefaultValuesLastsOneSecondWithinItsRadius) {
    Start(1);
    GameObject* cam = engine.CreateGameObject("Camera");
    auto* shake = cam->AddComponent<CameraShake>();
    EXPECT_EQ(shake->shakeTime, 1.0f);
    EXPECT_EQ(shake->shakeAmount, 0.7f);
    int shaking = 0;
    for (int i = 0; i < 59; ++i) {
        Frame();
        Vector3 p = cam->transform.localPosition;
        EXPECT_EQ(p.z, -100);
        EXPECT_LE(std::hypot(p.x, p.y), 0.7f + 1e-5f);
        shaking += p.x != 0 || p.y != 0;
    }
    EXPECT_GT(shaking, 50);
    Frames(3);
    EXPECT_EQ(cam->transform.localPosition, (Vector3{0, 0, -100}));
    EXPECT_EQ(shake->shakeTime, 0.0f);
    shake->shakeTime = 0.2f;  // how other parts start a shake
    Frame();
    EXPECT_NE(cam->transform.localPosition, (Vector3{0, 0, -100}));
}

TEST_F(CameraTest, TheCameraFollowsTheShipOnlyInPlay) {
    Start(1);
    auto* follow = engine.CreateGameObject("Rig")->AddComponent<FollowPlayer>();
    follow->playerPos = ship;
    follow->offset = {0, 1, 0};
    struct Case {
        GameState state;
        bool follows;
    };
    const Case cases[] = {{GameState::PLAY, true}, {GameState::DEAD, false}, {GameState::GAMEOVER, false},
                          {GameState::PLAY, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        Vector3 before = follow->transform().position();
        run->gameState = c.state;
        ship->transform.localPosition = {x += 3, -4, 0};
        Frame();
        Vector3 now = follow->transform().position();
        if (c.follows)
            EXPECT_EQ(now, (Vector3{x, -3, 0}));
        else
            EXPECT_EQ(now, before);
    }
}

TEST_F(CameraTest, TheSavedQualityIsAppliedOnTheFirstFrame) {
    store.SetInt("graphicsQuality", 0);
    Start(1);
    MainCameraScript* script = MakeCamera();
    EXPECT_EQ(script->volume.get(), cameraVolume);
    EXPECT_EQ(script->bloom, &cameraVolume->bloom);
    EXPECT_EQ(script->lensDistortion, &cameraVolume->lensDistortion);
    EXPECT_TRUE(cameraVolume->enabled);
    Frame();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(cameraVolume->enabled);
    EXPECT_FALSE(ApplicationManager::GetInstance()->doParticle);
    EXPECT_EQ(store.GetInt("graphicsQuality", -1), 0) << "applied, never written";
}

TEST_F(CameraTest, SetGraphicSettingForEachLevelAndAnyOther) {
    struct Case {
        int level;
        int preset;
        bool volumeOn, bloomOn, particles;
    };
    // From a start of preset 1, volume on, bloom and lens off, particles on.
    const Case cases[] = {
        {2, 2, true, true, true},
        {1, 1, true, false, true},
        {0, 0, false, false, false},  // low leaves bloom and lens as they were
        {3, 1, true, false, true},    // any other value changes nothing
        {-1, 1, true, false, true},
    };
    Start(1);
    MainCameraScript* script = MakeCamera();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QualitySettings::SetQualityLevel(1);
        cameraVolume->enabled = true;
        cameraVolume->bloom.enabled = false;
        cameraVolume->lensDistortion.enabled = false;
        ApplicationManager::GetInstance()->doParticle = true;
        script->SetGraphicSetting(c.level);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.preset);
        EXPECT_EQ(cameraVolume->enabled, c.volumeOn);
        EXPECT_EQ(cameraVolume->bloom.enabled, c.bloomOn);
        EXPECT_EQ(cameraVolume->lensDistortion.enabled, c.bloomOn);
        EXPECT_EQ(ApplicationManager::GetInstance()->doParticle, c.particles);
    }
    // Low with bloom on keeps bloom on, inside a switched-off volume.
    cameraVolume->bloom.enabled = true;
    script->SetGraphicSetting(0);
    EXPECT_TRUE(cameraVolume->bloom.enabled);
    EXPECT_FALSE(cameraVolume->enabled);
}

// A digit key in a run chooses the quality as the settings screen does: applied, particles following,
// stored under the same setting, and a short notice says which one it was.
TEST_F(CameraTest, DigitKeysChooseTheQualityAsTheSettingsScreenDoesAndSayWhich) {
    ScriptedInputDevice keys;
    Start(1);
    Input::SetDevice(&keys);
    MainCameraScript* script = MakeCamera();
    Text* notice = engine.CreateGameObject("QualityNotice")->AddComponent<Text>();
    notice->gameObject->SetActive(false);
    script->qualityNotice = notice;
    Frame();
    struct Case {
        KeyCode key;
        int level;
        bool volumeOn, bloomOn;
        const char* notice;
    };
    const Case cases[] = {{KeyCode::Alpha1, 0, false, true, "GRAPHICS: LOW"},  // low leaves bloom as it was
                          {KeyCode::Alpha2, 1, true, false, "GRAPHICS: MEDIUM"},
                          {KeyCode::Alpha3, 2, true, true, "GRAPHICS: HIGH"},
                          {KeyCode::Alpha1, 0, false, true, "GRAPHICS: LOW"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        keys.SetKey(c.key, true);
        Frame();
        keys.SetKey(c.key, false);
        Frame();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(cameraVolume->enabled, c.volumeOn);
        EXPECT_EQ(cameraVolume->bloom.enabled, c.bloomOn);
        EXPECT_EQ(cameraVolume->lensDistortion.enabled, c.bloomOn);
        EXPECT_EQ(ApplicationManager::GetInstance()->doParticle, c.level > 0);
        EXPECT_EQ(store.GetInt("graphicsQuality", -1), c.level) << "stored as the settings screen stores it";
        EXPECT_TRUE(notice->gameObject->activeSelf());
        EXPECT_EQ(notice->text, c.notice);
    }
    // The notice goes after a moment of real time, also while the game is paused.
    engine.time.timeScale = 0;
    Frames(int((MainCameraScript::kNoticeSeconds - 0.2) * 60), 1.0 / 60);
    EXPECT_TRUE(notice->gameObject->activeSelf());
    Frames(12, 1.0 / 60);
    EXPECT_FALSE(notice->gameObject->activeSelf());
}

}  // namespace
}  // namespace af::test
