#pragma once
// The opening of a run and how the enemies' guns grow with the stage, from assets/data/waves.json:
// when the first wave enemy comes, the longest pause between spawns and the number of kinds in play
// at the start (the ramps take it from there), and the share of each gun's full volley (bullets and
// their speed) fired from a given stage on.
#include <string>
#include <vector>

namespace af {

inline constexpr const char* kWavesFile = "waves.json";

struct VolleyStep {
    int fromStage = 1;
    float bulletShare = 1;  // of the kind's full ring, rounded, at least one bullet
    float speedShare = 1;   // of the kind's full bullet speed
};

struct WaveValues {
    float firstSpawnDelay = 0;  // seconds of game time before the first wave enemy
    float startSpawnTime = 2;   // the run controller's enemySpawnTime at the start
    int startVariety = 2;       // its enemyVariate at the start
    // Ascending fromStage, the first from stage 1; the last step is normally the full volley.
    std::vector<VolleyStep> volleyRamp{VolleyStep{}};
};

// Read once and kept for the program's life. A bad file raises DataAssetError.
const WaveValues& Waves();
WaveValues LoadWaveValues(const std::string& fileName = kWavesFile);

}  // namespace af
