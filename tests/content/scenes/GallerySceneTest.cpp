/*
 * Opens the sprite gallery on an engine with no other scene and checks what it shows and how it
 * steps through the quality presets. The art is loaded once for the suite, and the scene must then
 * have one object per library name, carrying that name's sprite. Time alone lowers the preset from
 * 2 to 0, and the camera's post-process volume follows it. A number key ends the cycle for good.
 */
#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "content/art/SpriteNames.h"
#include "content/scenes/GalleryScene.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UISystem.h"

namespace af::test {
namespace {

class GalleryFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadArtIntoSpriteLibrary()); }
    static void TearDownTestSuite() { SpriteLibrary::Get().Clear(); }
    GalleryFixture() {
        Input::SetDevice(&device);
        engine.GetSystem<InputModule>().SetDevice(&device);
        engine.GetSystem<UISystem>();
        engine.RegisterScene(100, "Gallery", BuildGalleryScene);
    }
    ~GalleryFixture() override { Input::SetDevice(nullptr); }
    void Frame() { engine.Step(1.0 / 60); }
    // Two frames, one down and one up: the effect is in place on return, and the next press counts
    // as a new one.
    void Press(KeyCode key) {
        device.SetKey(key, true);
        Frame();
        device.SetKey(key, false);
        Frame();
    }
    PostProcessVolume* Volume() { return engine.Find("Main Camera")->GetComponent<PostProcessVolume>(); }

    QualityReset quality;
    ScriptedInputDevice device;
    Engine engine;
};

TEST_F(GalleryFixture, ShowsEverySpriteOfTheLibraryWithoutStandIns) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow(100));
    Frame();
    int shown = 0;
    for (std::string_view name : sprites::AllNames()) {
        GameObject* o = engine.Find(std::string(name));
        ASSERT_NE(o, nullptr) << name;
        const SpriteRenderer* r = o->GetComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sprite, SpriteLibrary::Get().Find(std::string(name))) << name;
        ++shown;
    }
    EXPECT_EQ(shown, static_cast<int>(sprites::AllNames().size()));
    EXPECT_EQ(log.Count("no sprite named"), 0);
}

TEST_F(GalleryFixture, CyclesThePresetsUntilAKeyPicksOne) {
    ASSERT_TRUE(engine.LoadSceneNow(100));
    Frame();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    while (engine.time.time < kGalleryPresetSeconds + 0.1) Frame();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(Volume()->enabled);
    EXPECT_FALSE(Volume()->bloom.enabled);
    while (engine.time.time < 2 * kGalleryPresetSeconds + 0.1) Frame();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(Volume()->enabled);

    struct Case {
        KeyCode key;
        int level;
        bool volume, bloom;
    } cases[] = {{KeyCode::Alpha3, 2, true, true}, {KeyCode::Alpha1, 0, false, true}, {KeyCode::Alpha2, 1, true, false}};
    // The order 3, 1, 2 starts from level 0 and gives 2, 0, 1, so each press has to change
    // something.
    for (const Case& c : cases) {
        Press(c.key);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(Volume()->enabled, c.volume);
        // At level 0 the whole volume is off, so its bloom setting is not compared.
        if (c.level > 0) {
            EXPECT_EQ(Volume()->bloom.enabled, c.bloom);
        }
    }
    // Once picked, the preset stays.
    while (engine.time.time < 5 * kGalleryPresetSeconds) Frame();
    // The keys were pressed shortly after the second period, so nearly three more have passed
    // without a change.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

}  // namespace
}  // namespace af::test
