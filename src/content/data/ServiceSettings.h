#pragma once
// The deployment's service settings in assets/data/services.json: the generated table of service ids
// (the high-score leaderboard, the release advertisement units) and how the local advertising network
// behaves (fill rate, load latency, how long its advertisements run), and the online leaderboard server
// if the deployment has one (without a url the local game-services provider is used).
#include <string>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/net/HttpClient.h"
#include "services/AdUnits.h"

namespace af {

inline constexpr const char* kServicesFile = "services.json";

struct ServiceSettings {
    std::string leaderboardHighScore;
    AdUnitIds releaseAdUnits;
    LocalAdNetworkSettings localAdNetwork;
    std::string leaderboardServerUrl;  // "" = the local provider
    HttpTimeouts leaderboardTimeouts;
};

// An http:// or https:// url with a host: "" when good, else what is wrong.
std::string CheckLeaderboardServerUrl(const std::string& url);

// Raises DataAssetError for a bad file.
ServiceSettings LoadServiceSettings(const std::string& fileName = kServicesFile);

}  // namespace af
