// The leaderboard screen: opened over the game with the scores on their way, filled when they arrive on
// the main thread, holding all input while up, and closed by Escape, a click or a gamepad button (but not
// by the press that opened it).
#include "platform/gameservices/LeaderboardScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "support/ScriptedGameServicesProvider.h"

namespace af::test {
namespace {

// Holds a whole screen setup: an engine, a scripted input device and a scripted provider whose
// answers the tests control.
class LeaderboardScreenTest : public ::testing::Test {
public:
    // The device and the provider are put in place before the services start and sign in. The
    // closing Step lets the sign-in answer arrive before a test begins.
    LeaderboardScreenTest() {
        Input::SetDevice(&device);
        GameServices::InstallProvider(provider);
        provider->page.entries = {{1, "rival", "Rival", 5000, 1766620800, false},
                                  {2, "me", "Tester", 4000, 1766707200, true}};
        GameServices::InitializeInstance(GameServicesClientConfiguration::Default());
        GameServices::Activate();
        GameServices::Authenticate(nullptr);
        Step();
    }
    // Runs while the members still exist, so the global input and services let go of the device
    // and provider before these are destroyed.
    ~LeaderboardScreenTest() override {
        GameServices::InstallProvider(nullptr);
        Input::SetDevice(nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }
    LeaderboardScreen& screen() { return engine.GetSystem<GameServicesSystem>().screen(); }

    Engine engine;
    ScriptedInputDevice device;
    std::shared_ptr<ScriptedGameServicesProvider> provider = std::make_shared<ScriptedGameServicesProvider>();
};

TEST_F(LeaderboardScreenTest, ShowsTheScoresThatArriveAndClosesByAnyInputButTheOpeningPress) {
    struct Case {
        const char* name;
        // Presses the input when down is true and lets it go when false, so one test body serves
        // all three kinds.
        std::function<void(LeaderboardScreenTest&, bool down)> hold;
    };
    const Case cases[] = {
        {"Escape", [](LeaderboardScreenTest& t, bool down) { t.device.SetKey(KeyCode::Escape, down); }},
        {"a click", [](LeaderboardScreenTest& t, bool down) {
             // Pointer -1 is the mouse, so holding it is a click.
             if (down) t.device.HoldPointer(-1, {300, 300});
             else t.device.ReleasePointer(-1);
         }},
        {"gamepad South", [](LeaderboardScreenTest& t, bool down) { t.device.SetButton(GamepadButton::South, down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold(*this, true);  // the press that opens the screen belongs to the button under it
        Step();
        GameServices::ShowLeaderboardUI("board");
        // The scores are taken up during a Step, so straight after the call the screen is still
        // waiting for them.
        EXPECT_EQ(screen().phase(), LeaderboardScreen::Phase::Loading);
        Step();
        // The opening input has been held through this whole step and the screen is still up: only
        // a new press may close it.
        EXPECT_EQ(screen().phase(), LeaderboardScreen::Phase::Shown);
        ASSERT_EQ(screen().page().entries.size(), 2u);
        EXPECT_TRUE(screen().page().entries[1].localPlayer);
        EXPECT_TRUE(engine.FindSystem<InputModule>()->captured());
        c.hold(*this, false);
        Step();
        // Letting go is not enough to close it either.
        EXPECT_TRUE(GameServices::leaderboardShowing());
        // The first press that began with the screen already up, and so the one that closes it.
        c.hold(*this, true);
        Step();
        EXPECT_FALSE(GameServices::leaderboardShowing());
        EXPECT_FALSE(engine.FindSystem<InputModule>()->captured());
        // Releases the input and runs a frame, so the next case starts with nothing held.
        c.hold(*this, false);
        Step();
    }
}

TEST_F(LeaderboardScreenTest, AnAnswerForAnEarlierOpeningIsNotShown) {
    // Answers now wait in the provider's held list until the test runs them, which lets the two
    // openings be answered separately.
    provider->answerAtOnce = false;
    GameServices::ShowLeaderboardUI("board");
    screen().Close();
    GameServices::ShowLeaderboardUI("board");
    provider->held.front()();  // the first opening's scores arrive late
    // The step gives the late answer its chance to be delivered. Without it, Loading would prove
    // nothing about the answer being dropped.
    Step();
    EXPECT_EQ(screen().phase(), LeaderboardScreen::Phase::Loading);
    provider->held.back()();
    Step();
    EXPECT_EQ(screen().phase(), LeaderboardScreen::Phase::Shown);
    // Checks only the width of the text, ten characters, not which day it names.
    EXPECT_EQ(FormatLeaderboardDate(0).size(), 10u);
}

}  // namespace
}  // namespace af::test
