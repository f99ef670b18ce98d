#pragma once
// The deployment's service settings in assets/data/services.json: the generated table of service ids
// (the high-score leaderboard, the release advertisement units) and how the local advertising network
// behaves (fill rate, load latency, how long its advertisements run).
#include <string>

#include "platform/ads/LocalAdNetwork.h"
#include "services/AdUnits.h"

namespace af {

inline constexpr const char* kServicesFile = "services.json";

struct ServiceSettings {
    std::string leaderboardHighScore;
    AdUnitIds releaseAdUnits;
    LocalAdNetworkSettings localAdNetwork;
};

// Raises DataAssetError for a bad file.
ServiceSettings LoadServiceSettings(const std::string& fileName = kServicesFile);

}  // namespace af
