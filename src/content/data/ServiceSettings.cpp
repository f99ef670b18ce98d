#include "content/data/ServiceSettings.h"

#include "content/data/JsonAsset.h"

namespace af {

ServiceSettings LoadServiceSettings(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"leaderboard_high_score", "releaseAdUnits", "localAdNetwork"});
    ServiceSettings s;
    s.leaderboardHighScore = root.String("leaderboard_high_score");
    AssetFields units = root.Object("releaseAdUnits");
    units.OnlyKeys({"interstitial", "doubleScore", "getCoins"});
    s.releaseAdUnits = {units.String("interstitial"), units.String("doubleScore"), units.String("getCoins")};
    AssetFields net = root.Object("localAdNetwork");
    net.OnlyKeys({"fillRate", "latencyMin", "latencyMax", "interstitialSeconds", "rewardedSeconds", "rewardedSkipAfter"});
    LocalAdNetworkSettings& n = s.localAdNetwork;
    n.fillRate = net.Float("fillRate", 0, 1);
    n.latencyMin = net.Float("latencyMin", 0, 30);
    n.latencyMax = net.Float("latencyMax", 0, 30);
    if (n.latencyMax < n.latencyMin) net.Fail("latencyMax", "is below latencyMin");
    n.interstitialSeconds = net.Float("interstitialSeconds", 0, 120);
    n.rewardedSeconds = net.Float("rewardedSeconds", 0.5f, 120);
    n.rewardedSkipAfter = net.Float("rewardedSkipAfter", 0, 120);
    return s;
}

}  // namespace af
