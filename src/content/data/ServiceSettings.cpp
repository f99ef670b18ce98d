/*
 * Loads the settings for advertisements and the leaderboard from a data file, checking each
 * section's keys before its values. The first fault raises an error, so a caller gets either
 * complete settings or none. The online leaderboard section is optional and its server address
 * goes through a separate check, which returns its complaint as text and can be used without a
 * file.
 */
#include "content/data/ServiceSettings.h"

#include "content/data/JsonAsset.h"

namespace af {

ServiceSettings LoadServiceSettings(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"leaderboard_high_score", "releaseAdUnits", "localAdNetwork", "onlineLeaderboard"});
    ServiceSettings s;
    s.leaderboardHighScore = root.String("leaderboard_high_score");
    AssetFields units = root.Object("releaseAdUnits");
    units.OnlyKeys({"interstitial", "doubleScore", "getCoins"});
    // Filled by position, so the order here must follow the struct's members.
    s.releaseAdUnits = {units.String("interstitial"), units.String("doubleScore"), units.String("getCoins")};
    AssetFields net = root.Object("localAdNetwork");
    net.OnlyKeys({"fillRate", "latencyMin", "latencyMax", "interstitialSeconds", "rewardedSeconds", "rewardedSkipAfter"});
    LocalAdNetworkSettings& n = s.localAdNetwork;
    n.fillRate = net.Float("fillRate", 0, 1);
    n.latencyMin = net.Float("latencyMin", 0, 30);
    n.latencyMax = net.Float("latencyMax", 0, 30);
    // Each bound passed its own range already; this compares the pair. Equal values are allowed
    // and leave no spread.
    if (n.latencyMax < n.latencyMin) net.Fail("latencyMax", "is below latencyMin");
    n.interstitialSeconds = net.Float("interstitialSeconds", 0, 120);
    n.rewardedSeconds = net.Float("rewardedSeconds", 0.5f, 120);
    n.rewardedSkipAfter = net.Float("rewardedSkipAfter", 0, 120);
    // Without this section the defaults stay. With it, both timeouts are required even when url is
    // left out.
    if (root.json().contains("onlineLeaderboard")) {
        AssetFields online = root.Object("onlineLeaderboard");
        online.OnlyKeys({"url", "connectTimeout", "requestTimeout"});
        if (online.json().contains("url")) {
            s.leaderboardServerUrl = online.String("url");
            const std::string why = CheckLeaderboardServerUrl(s.leaderboardServerUrl);
            if (!why.empty()) online.Fail("url", why);
        }
        s.leaderboardTimeouts.connectSeconds = online.Float("connectTimeout", 0.1f, 30);
        s.leaderboardTimeouts.totalSeconds = online.Float("requestTimeout", 0.1f, 60);
    }
    return s;
}

// An empty result means the address is acceptable; otherwise the text is worded to follow a field
// name in an error.
std::string CheckLeaderboardServerUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (url.rfind(prefix, 0) != 0) continue;
        const std::string rest = url.substr(prefix.size());
        if (rest.empty() || rest[0] == '/' || rest[0] == ':') return "needs a host after " + prefix;
        if (rest.find_first_of(" ?#@") != std::string::npos) return "must be a plain server address, without spaces, query or user";
        return "";
    }
    return "must start with http:// or https://";
}

}  // namespace af
