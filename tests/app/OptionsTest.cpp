/*
 * Feeds argument lists straight to ParseOptions and checks the returned pair: an error text, empty
 * on success, and the options filled in. No engine or window is needed, since the parser takes
 * plain strings. Accepted lines are checked field by field, including what stays unset when an
 * option is absent; refused ones must give a message, and its wording is checked where the user
 * has to learn a limit or a list of choices.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using af::ParseOptions;

TEST(Options, ReadsEveryOption) {
    auto r = ParseOptions({"--headless", "--autoplay", "--seconds", "600", "--seed", "7", "--save-dir", "/tmp/x",
                           "--report", "--screenshot", "a.png", "--at", "2.5", "--size", "1920x1080", "--stage", "9", "--ads", "flaky",
                           "--leaderboard", "http://127.0.0.1:8770", "--no-shop", "--fixed-step", "--press", "TabSKINS@0.5", "--press", "Use@Button@2",
                           "--finger", "0.1,0.85@1-4.5", "--dev-tools"});
    // Stops here on a refused line, because the checks below dereference optional values such as
    // seconds and stage.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless && r.options.autoplay && r.options.report);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 600);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.saveDir, "/tmp/x");
    EXPECT_EQ(r.options.screenshotPath, "a.png");
    EXPECT_DOUBLE_EQ(r.options.screenshotAt, 2.5);
    EXPECT_EQ(r.options.width, 1920);
    EXPECT_EQ(r.options.scene, "gameplay");  // --stage implies the gameplay scene
    EXPECT_EQ(*r.options.stage, 9);
    EXPECT_EQ(r.options.ads, "flaky");
    EXPECT_EQ(r.options.leaderboard, "http://127.0.0.1:8770");
    EXPECT_TRUE(r.options.noShop && r.options.fixedStep);
    EXPECT_TRUE(r.options.devTools);
    EXPECT_FALSE(ParseOptions({}).options.devTools) << "a player's game has no test buttons";
    // Repeated options add up in the order given; the size is asserted first so that the indexing
    // below stays in range.
    ASSERT_EQ(r.options.presses.size(), 2u);
    EXPECT_EQ(r.options.presses[0].object, "TabSKINS");
    EXPECT_DOUBLE_EQ(r.options.presses[0].at, 0.5);
    EXPECT_EQ(r.options.presses[1].object, "Use@Button") << "the time follows the last @";
    ASSERT_EQ(r.options.fingers.size(), 1u);
    // "0.1,0.85@1-4.5" splits into the position 0.1, 0.85 and the time span from 1 to 4.5.
    EXPECT_FLOAT_EQ(r.options.fingers[0].x, 0.1f);
    EXPECT_FLOAT_EQ(r.options.fingers[0].y, 0.85f);
    EXPECT_DOUBLE_EQ(r.options.fingers[0].from, 1);
    EXPECT_DOUBLE_EQ(r.options.fingers[0].to, 4.5);
    EXPECT_FALSE(r.options.quality) << "the saved graphics quality stands unless asked";
    EXPECT_EQ(*ParseOptions({"--quality", "low"}).options.quality, 0);
    EXPECT_EQ(*ParseOptions({"--quality", "medium"}).options.quality, 1);
    EXPECT_EQ(*ParseOptions({"--quality", "high"}).options.quality, 2);
}

// A word after --autoplay picks a newcomer's flying; another word there is refused as a style, and an
// option after it is read as usual.
TEST(Options, AutoplayTakesAnOptionalPilotStyleAndTheSoundCanBeRecorded) {
    auto r = ParseOptions({"--autoplay", "circles", "--record-sound", "run.wav", "--seed", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.pilot, "circles");
    EXPECT_EQ(r.options.recordSoundPath, "run.wav");
    EXPECT_EQ(r.options.seed, 3u);
    // The word after --autoplay is itself an option here, so it must not be swallowed as a style:
    // pilot stays empty and the seed is still read.
    r = ParseOptions({"--autoplay", "--seed", "3"});
    EXPECT_EQ(r.options.pilot, "") << "the autopilot's own flying";
    EXPECT_EQ(r.options.seed, 3u);
    EXPECT_EQ(ParseOptions({"--autoplay", "idle"}).options.pilot, "idle");
    // The same stray word gets a different message depending on what precedes it: --headless takes
    // no value, so there it counts as an unknown option.
    EXPECT_EQ(ParseOptions({"--autoplay", "sideways"}).error, "--autoplay's STYLE is idle or circles, not sideways");
    EXPECT_EQ(ParseOptions({"--headless", "sideways"}).error, "unknown option: sideways");
}

TEST(Options, RejectsBadInputWithAMessage) {
    // Each row is one whole command line. A lone option lacks its value; others are well formed
    // but out of range, such as 10x10, or contradictory, such as a stage with the gallery scene,
    // since a stage implies gameplay.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--seconds"},           {"--seconds", "-3"}, {"--seconds", "abc"},
        {"--seed", "-1"},     {"--seed", "1.5"},       {"--stage", "0"},    {"--scene", "nowhere"},
        {"--size", "100"},    {"--size", "10x10"},     {"--at", "-1"},      {"--save-dir"},
        {"--scene", "gallery", "--stage", "3"}, {"--ads", "sometimes"}, {"--ads"},
        {"--press", "TabSKINS"}, {"--press", "@1"}, {"--press", "X@-1"}, {"--press"},
        {"--leaderboard"}, {"--leaderboard", "127.0.0.1:8770"}, {"--leaderboard", "ftp://host"},
        {"--leaderboard", "http://"}, {"--leaderboard", "http://user@host"},
        {"--record-sound"}, {"--quality"}, {"--quality", "ultra"}, {"--quality", "2"},
        {"--finger", "0.5,0.5"}, {"--finger", "1.5,0.5@1-2"}, {"--finger", "0.5,0.5@2-1"},
        {"--finger", "0.5@1-2"}, {"--finger", "0.5,0.5@1"}, {"--finger"},
    };
    for (const auto& args : bad) {
        // A failure is labelled with the first word only, so rows sharing an option need telling
        // apart by their values.
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
    // A size past the renderer's limit is refused with the limit, not accepted and crashed on.
    EXPECT_NE(ParseOptions({"--size", "8193x100"}).error.find("8192"), std::string::npos);
    // The limit is inclusive: 8192 passes on both sides, while 8193 on one side is enough to be
    // refused.
    EXPECT_TRUE(ParseOptions({"--size", "8192x8192"}).error.empty());
}
