// The autopilot and the menu's reward flows, with a scripted network that fills or fails every load and
// a viewer that watches each card it shows to its reward: which visits watch the coin rush
// advertisement, the double-score offer taken at the dialog, one retry after a failure, and the
// report's record of each flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/RunReport.h"
#include "app/RunReportRewards.h"
#include "app/ScreenLog.h"
#include "content/Scenes.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "run/GameManager.h"
#include "support/LogCapture.h"
#include "support/RealGame.h"
#include "support/ScriptedAdNetwork.h"

namespace af::test {
namespace {

TEST(RewardsPilot, WatchesTheCoinRushAdvertisementOnOneVisitInThreeChosenByTheSeed) {
    RewardsPilot pilot;
    for (uint64_t seed : {0, 1, 2, 7}) {
        pilot.seed = seed;
        std::vector<int> visits;
        for (int v = 1; v <= 9; ++v)
            if (pilot.WatchesGetMoneyOn(v)) visits.push_back(v);
        ASSERT_EQ(visits.size(), 3u) << seed;
        EXPECT_EQ(visits[1] - visits[0], 3);
        EXPECT_EQ((uint64_t(visits[0]) + seed) % 3, 0u);
    }
}

struct Outcome {
    const char* name;
    ScriptedAdNetwork::Answer answer;
    std::vector<std::string> outcomes;  // of the coin rush flow, then the double-score one
    int attempts;
    int runStage, multiplier, doubleScoreRuns;
};

class RewardsPilotRun : public ::testing::TestWithParam<Outcome> {};

// From the first menu visit (chosen by seed 2 for the coin rush), through the coin rush area when it
// is granted, to the first run.
TEST_P(RewardsPilotRun, TakesBothFlowsOnTheWayToARunAndTheReportRecordsThem) {
    const Outcome& c = GetParam();
    LogCapture capture;
    RealGame game;
    MemorySettingsStore& store = game.store;
    PlayerPrefs::SetInt("highestLevelPlayable", 16);
    AudioBackend::Install(std::make_unique<RecordingAudioBackend>());
    Screen::SetSize(1920, 1080);
    Engine& engine = game.Start(2);
    ScriptedAdNetworkScope network;  // made after the engine, so it goes first: the cards belong to the engine
    network->rewardedLoads = c.answer;
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kMainMenu));
    Autopilot& pilot = InstallAutopilot(engine, game.device);
    pilot.rewards().enabled = true;
    pilot.rewards().seed = 2;
    RunReport& report = InstallRunReport(engine, 2);
    report.measureFrames = false;
    RewardFlowLog& flows = *engine.FindSystem<RewardFlowLog>();
    ScreenLog& screens = *engine.FindSystem<ScreenLog>();
    size_t watched = 0;
    // Each card is watched to its end, then closed.
    const bool started = game.StepUntilARun(300, [&] {
        auto shown = network->Shown(AdFormat::Rewarded);
        for (; watched < shown.size(); ++watched) {
            shown[watched]->NotifyEarnedReward({});
            shown[watched]->NotifyClosed();
        }
    });
    ASSERT_TRUE(started) << "no run started from the menu";
    engine.Step(1.0 / 60);
    EXPECT_EQ(GameManager::singleton->level, c.runStage);
    EXPECT_EQ(GameManager::singleton->scoreAdsMultiplier, c.multiplier);
    EXPECT_EQ(store.GetInt("scoreMultiplierAdsCount", 0), c.doubleScoreRuns);
    ASSERT_EQ(flows.flows().size(), 2u);
    const RewardFlowLog::Flow& money = flows.flows()[0];
    const RewardFlowLog::Flow& doubled = flows.flows()[1];
    EXPECT_EQ(money.kind, "getMoney");
    EXPECT_EQ(doubled.kind, "doubleScore");
    EXPECT_EQ(std::vector<std::string>({money.outcome, doubled.outcome}), c.outcomes);
    EXPECT_EQ(money.attempts, c.attempts);
    EXPECT_EQ(doubled.attempts, c.attempts);
    EXPECT_FALSE(money.stage);
    EXPECT_EQ(doubled.stage, 16);
    // A coin rush visit brings the pilot back to a second menu visit.
    EXPECT_EQ(pilot.menuPilot().visits(), c.outcomes[0] == "granted" ? 2 : 1);
    bool overlaySeen = false;
    for (const ScreenLog::Visit& v : screens.visits()) overlaySeen |= v.screen == "AdLoading" || v.screen == "AdFailed";
    EXPECT_TRUE(overlaySeen);
    const nlohmann::json json = nlohmann::json::parse(report.Json())["rewardFlows"];
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[1]["retried"], c.attempts > 1);
    EXPECT_EQ(json[1]["stage"], 16);
}

INSTANTIATE_TEST_SUITE_P(
    Network, RewardsPilotRun,
    ::testing::Values(Outcome{"Fill", ScriptedAdNetwork::Answer::Fill, {"granted", "granted"}, 1, 16, 2, 3},
                      Outcome{"Fail", ScriptedAdNetwork::Answer::Fail, {"failed", "failed"}, 2, 16, 1, 0}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace af::test
