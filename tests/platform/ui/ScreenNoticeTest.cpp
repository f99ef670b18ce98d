/*
 * Follows posted texts from the call, which may come from another thread, to their removal from
 * the scene, and checks how long texts are broken into lines. A post changes nothing on screen
 * until the next engine step; the lines are then read back from the scene object named
 * ScreenNotice, which is gone once the texts' time is over.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScreenNotice.h"
#include "platform/ui/Text.h"

namespace af {
namespace {

std::vector<std::string> LinesOnScreen(Engine& engine) {
    std::vector<std::string> lines;
    GameObject* notice = engine.Find("ScreenNotice");
    if (!notice) return lines;
    for (Text* text : notice->GetComponentsInChildren<Text>()) lines.push_back(text->text);
    return lines;
}

TEST(ScreenNotice, PostedTextsShowFromTheNextFrameAndGoAfterTheirTime) {
    Engine engine;
    ScreenNotice& notice = engine.GetSystem<ScreenNotice>();
    // Joined before the check below, so a false visible() means the text waits for a step, not
    // that the thread was late.
    std::thread([] { ScreenNotice::Post("The save cannot be used: Permission denied (EACCES)."); }).join();
    EXPECT_FALSE(notice.visible());
    engine.Step(1.0 / 60);
    ASSERT_TRUE(notice.visible());
    EXPECT_EQ(LinesOnScreen(engine), std::vector<std::string>{"The save cannot be used: Permission denied (EACCES)."});

    // A second text joins the one still shown.
    ScreenNotice::Post("A second problem.");
    engine.Step(1.0 / 60);
    EXPECT_EQ(LinesOnScreen(engine).size(), 2u);
    EXPECT_EQ(notice.shownTexts().size(), 2u);

    // Steps one second past kShownSeconds, enough for both texts to run out.
    for (int i = 0; i < 60 * (ScreenNotice::kShownSeconds + 1); ++i) engine.Step(1.0 / 60);
    EXPECT_FALSE(notice.visible());
    EXPECT_EQ(engine.Find("ScreenNotice"), nullptr);
}

TEST(ScreenNotice, LongTextsBreakAtSpaces) {
    // "one two" is 7 characters and fits in 9; "three four" would be 10, so it is split.
    EXPECT_EQ(WrapText("one two three four", 9), (std::vector<std::string>{"one two", "three", "four"}));
    EXPECT_EQ(WrapText("a /very/long/path/that/cannot/break b", 8),
              (std::vector<std::string>{"a", "/very/long/path/that/cannot/break", "b"}));
    EXPECT_TRUE(WrapText("   ", 8).empty());
}

}  // namespace
}  // namespace af
