// The autopilot in the coin rush area: its planned route through the coins, and a whole visit of the
// real scene flown through the sticks, as `--report` tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/AutopilotCoinRush.h"
#include "app/RunReport.h"
#include "app/RunReportCoinRush.h"
#include "coinrush/MoneyAreaManager.h"
#include "content/Scenes.h"
#include "content/scenes/PersistentObjects.h"
#include "platform/core/Engine.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/settings/PlayerPrefs.h"
#include "platform/ui/UISystem.h"
#include "progress/SaveManager.h"
#include "support/LogCapture.h"
#include "support/RealGame.h"
#include "support/SoundRecorder.h"

namespace af {
namespace {

// Whether segments ab and cd cross at a point inside both.
bool Cross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Twice the signed area of triangle pqr: positive when r lies left of the direction from p to
    // q, negative when right, zero on the line. For (0,0), (2,0), (1,1) it gives 2.
    auto side = [](Vector2 p, Vector2 q, Vector2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    // The ends of each segment must lie strictly on opposite sides of the other's line. A zero,
    // from a shared endpoint or three points in line, counts as no crossing, so legs that merely
    // touch are accepted.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

TEST(CoinRoute, VisitsEveryCoinOnceAlongAPathThatNeverCrossesItself) {
    RandomSource random(7);
    for (int field = 0; field < 20; ++field) {
        SCOPED_TRACE(field);
        std::vector<Vector2> coins;
        for (int i = 0; i < 100; ++i) coins.push_back({float(random.Range(-20, 20)), float(random.Range(-10, 10))});
        const Vector2 start{-0.5f, -0.5f};
        const std::vector<int> route = PlanCoinRoute(start, coins);
        std::vector<int> sorted = route;
        // Route entries are indexes into coins, so in ascending order they must read 0 to 99.
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 100; ++i) ASSERT_EQ(sorted[size_t(i)], i);
        // Nearest-first alone leaves crossings behind; the route has none left.
        std::vector<Vector2> path{start};
        for (int i : route) path.push_back(coins[size_t(i)]);
        // Leg i is compared from leg i + 2 onwards, because leg i + 1 starts where leg i ends.
        for (size_t i = 0; i + 1 < path.size(); ++i)
            for (size_t j = i + 2; j + 1 < path.size(); ++j)
                ASSERT_FALSE(Cross(path[i], path[i + 1], path[j], path[j + 1])) << "legs " << i << " and " << j;
    }
    EXPECT_TRUE(PlanCoinRoute({0, 0}, {}).empty());
    // The result holds indexes, not positions: from x = 0 the coins at 1, 2 and 3 are taken in
    // turn, and they sit at indexes 1, 2 and 0.
    EXPECT_EQ(PlanCoinRoute({0, 0}, {{3, 0}, {1, 0}, {2, 0}}), (std::vector<int>{1, 2, 0}));
}

TEST(CoinRushPilotPlays, AWholeVisitThroughTheSticksBankedAndReported) {
    test::LogCapture log;
    test::SoundRecorder sounds;
    test::RealGame game;
    Engine& engine = game.Start(5);
    EnsurePersistentObjects(engine);
    // A balance above zero shows that banking adds to it instead of replacing it: 1000 plus 400
    // collected must end as 1400.
    SaveManager::GetInstance()->set_coins(1000);
    InstallAutopilot(engine, game.device);
    RunReport& report = InstallRunReport(engine, 5);
    report.measureFrames = false;
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kCoinRush));
    while (engine.activeSceneIndex() == scenes::kCoinRush && engine.time.time < 40) engine.Step(1.0 / 60);
    // The loop also stops at 40 seconds of game time, so a visit still running by then fails here.
    EXPECT_EQ(engine.activeSceneIndex(), scenes::kMainMenu);

    const nlohmann::json j = nlohmann::json::parse(report.Json());
    ASSERT_EQ(j["coinRush"].size(), 1u);
    const nlohmann::json& visit = j["coinRush"][0];
    EXPECT_EQ(visit["endedBy"], "time up");
    // The tolerance is a little more than one step of 1/60 s (about 0.0167), so the end may fall
    // one frame away from 31.
    EXPECT_NEAR(visit["seconds"].get<double>(), 31, 0.02);
    EXPECT_EQ(visit["coinsOnField"], 100);
    // A planned route takes the whole field with time to spare.
    EXPECT_EQ(visit["coinsPickedUp"], 100);
    EXPECT_LT(visit["lastPickupAt"].get<double>(), 29);
    const int collected = visit["collected"];
    // Each coin picked up counts for 4 in this visit, so the full field gives 400.
    EXPECT_EQ(collected, 100 * 4);
    EXPECT_EQ(visit["banked"], collected);
    EXPECT_EQ(SaveManager::GetInstance()->coins(), 1000 + collected);
    EXPECT_EQ(j["coinsBanked"], collected);
}

}  // namespace
}  // namespace af
