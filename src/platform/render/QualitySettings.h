#pragma once
// Graphics quality presets 0 (low), 1 (medium), 2 (high): what each allows the renderer to do.
namespace af {

struct QualityPreset {
    const char* name;
    bool postProcessing;     // effects may run at all
    bool bloom;              // bloom and lens distortion may run
    float particleDensity;   // share of particles emitted
    float renderScale;       // resolution of the scene target relative to the window
};

class QualitySettings {
public:
    static int GetQualityLevel();
    // Out-of-range levels are ignored (and logged).
    static void SetQualityLevel(int level);
    static const QualityPreset& Preset(int level);
    static const QualityPreset& Current() { return Preset(GetQualityLevel()); }
    static constexpr int kLevels = 3;
};

}  // namespace af
