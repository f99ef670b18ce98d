#pragma once
// The growth parameters of assets/data/growth.json: how fast enemies, bosses, rewards and coin rush
// coins grow with the stage (the handoff record's multiplier and levelReset).
#include <string>

namespace af {

inline constexpr const char* kGrowthFile = "growth.json";

struct GrowthParameters {
    float multiplier = 0.1f;
    int levelReset = 10;
};

// Raises DataAssetError for a bad file.
GrowthParameters LoadGrowthParameters(const std::string& fileName = kGrowthFile);

}  // namespace af
