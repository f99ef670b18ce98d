#pragma once
// The advertisement units the game asks for. Development builds always use the network's published
// test units, so nobody earns or pays anything while the game is being worked on; release builds use the
// units configured for the deployment.
#include <string>

namespace af {

struct AdUnitIds {
    std::string interstitial;
    std::string doubleScore;
    std::string getCoins;
};

inline constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

inline AdUnitIds TestAdUnits() { return {kTestInterstitialUnit, kTestRewardedUnit, kTestRewardedUnit}; }

// The units for this build: the test units in a development build, the configured ones otherwise.
inline AdUnitIds AdUnitsForBuild(bool developmentBuild, const AdUnitIds& configured) {
    return developmentBuild ? TestAdUnits() : configured;
}

}  // namespace af
