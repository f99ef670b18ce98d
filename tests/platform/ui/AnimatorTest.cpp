/*
 * Drives an Animator through its fade and pop clips and checks what each one changes on the
 * object. The fixture builds a full-screen image with three clips; a test then fires a trigger by
 * name, steps whole frames and reads back alpha, colour or scale. Fades land on a CanvasGroup if
 * the object has one, otherwise on the images of the object and its child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "support/LogCapture.h"

namespace af::test {
namespace {

class AnimatorFixture : public UiFixture {
protected:
    AnimatorFixture() {
        image = Widget<Image>("fade", {0, 0}, {1920, 1080});
        animator = image->gameObject->AddComponent<Animator>();
        // FadeOut has to stay first: the time scale test reaches it as clips[0].
        animator->clips = {AnimationClip::FadeOut(0.5f), AnimationClip::FadeIn(0.5f), AnimationClip::Pop(0.3f)};
        Frame();
    }
    void Run(double seconds) {
        // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 0.25 s gives
        // int(15.5) = 15.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) Frame();
    }
    Image* image = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, FadeOutActsOnTheCanvasGroupWhenThereIsOne) {
    // Added after the fixture's first frame, so the animator can't rely on a group looked up
    // before then.
    auto* group = image->gameObject->AddComponent<CanvasGroup>();
    animator->SetTrigger("FadeOut");
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_EQ(animator->currentClip(), "FadeOut");
    Run(0.25);
    EXPECT_GT(group->alpha, 0.05f);
    EXPECT_LT(group->alpha, 0.95f);
    Run(0.25);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_FLOAT_EQ(image->color.a, 1);  // the graphic's own colour is left alone
}

TEST_F(AnimatorFixture, WithoutAGroupTheGraphicsFade) {
    GameObject* child = engine.CreateGameObject("caption", image->gameObject);
    child->AddComponent<RectTransform>();
    auto* caption = child->AddComponent<Image>();
    animator->SetTrigger("FadeOut");
    Run(0.5);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FLOAT_EQ(caption->color.a, 0);
    animator->SetTrigger("FadeIn");
    EXPECT_FLOAT_EQ(image->color.a, 0);  // starts from its first key at once
    Run(0.5);
    EXPECT_FLOAT_EQ(caption->color.a, 1);
}

TEST_F(AnimatorFixture, ScaledClipsStopWithTimeAndUnscaledOnesDoNot) {
    auto* group = image->gameObject->AddComponent<CanvasGroup>();
    engine.time.timeScale = 0;
    animator->SetTrigger("FadeOut");
    Run(1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    animator->clips[0].unscaledTime = true;
    animator->SetTrigger("FadeOut");
    Run(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(AnimatorFixture, PopOvershootsAndSettles) {
    animator->SetTrigger("Pop");
    // Read before any frame runs: SetTrigger itself must apply the first key.
    EXPECT_FLOAT_EQ(image->gameObject->transform.localScale.x, 0.6f);
    float peak = 0;
    // 18 frames at 60 a second cover the clip's 0.3 s.
    for (int i = 0; i < 18; ++i) {
        Frame();
        peak = std::max(peak, image->gameObject->transform.localScale.x);
    }
    EXPECT_NEAR(peak, 1.1f, 0.02f);
    EXPECT_FLOAT_EQ(image->gameObject->transform.localScale.x, 1);
}

TEST_F(AnimatorFixture, AnUnknownTriggerIsReportedOnce) {
    LogCapture log;
    animator->SetTrigger("FadeOutt");
    animator->SetTrigger("FadeOutt");
    // Fatal on mismatch, because the next line indexes lines[0].
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("FadeOutt"), std::string::npos);
    EXPECT_FALSE(animator->isPlaying());
}

}  // namespace
}  // namespace af::test
